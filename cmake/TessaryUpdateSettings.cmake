# The update feed and the key its releases are signed with come together or not at all: a feed
# without a key could offer files nobody can verify, and a key without a feed names nothing. The
# feed must be an https address; the key is an Ed25519 public key, 32 bytes in base64 (44
# characters, one "=" of padding). A build that breaks either rule stops here with the reason,
# rather than shipping an updater that refuses to run. Distribution builds leave both empty.
# The settings themselves are in the top-level CMakeLists.txt.
function(tessary_check_update_settings feed key)
  string(STRIP "${feed}" feed)
  string(STRIP "${key}" key)
  if(feed STREQUAL "" AND key STREQUAL "")
    return()
  endif()
  if(key STREQUAL "")
    message(FATAL_ERROR "TESSARY_UPDATE_FEED is set but TESSARY_UPDATE_KEY is empty: "
      "downloads could not be verified. Set the release key's Ed25519 public key (base64), or clear the feed.")
  endif()
  if(feed STREQUAL "")
    message(FATAL_ERROR "TESSARY_UPDATE_KEY is set but TESSARY_UPDATE_FEED is empty: set the feed's https address, or clear the key.")
  endif()
  if(NOT feed MATCHES "^https://[^/?#@:]+(:[0-9]+)?(/[^ ]*)?$")
    message(FATAL_ERROR "TESSARY_UPDATE_FEED must be an https address with a host, not \"${feed}\".")
  endif()
  # 32 bytes are 43 base64 characters whose last one carries 2 padding bits (zero), then one "=".
  if(NOT key MATCHES "^[A-Za-z0-9+/]+[AEIMQUYcgkosw048]=$")
    message(FATAL_ERROR "TESSARY_UPDATE_KEY must be a 32-byte Ed25519 public key in base64 (44 characters ending in one \"=\"), not \"${key}\".")
  endif()
  string(LENGTH "${key}" key_length)
  if(NOT key_length EQUAL 44)
    message(FATAL_ERROR "TESSARY_UPDATE_KEY must be a 32-byte Ed25519 public key in base64 (44 characters ending in one \"=\"), "
      "but it has ${key_length} characters.")
  endif()
endfunction()

# The support address is one plain address (name@host.domain) or empty: anything else (a list,
# a link's query) would reach the mail program as something other than its recipient.
function(tessary_check_support_address address)
  if(NOT address STREQUAL "" AND NOT address MATCHES "^[A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)+$")
    message(FATAL_ERROR "TESSARY_SUPPORT_ADDRESS must be one e-mail address (name@host.domain) or empty, not \"${address}\".")
  endif()
endfunction()

# Run as a script (cmake -DFEED=... -DKEY=... [-DADDRESS=...] -P this file), the checks alone:
# the tests use it.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  tessary_check_update_settings("${FEED}" "${KEY}")
  tessary_check_support_address("${ADDRESS}")
  message(STATUS "update settings accepted")
endif()
