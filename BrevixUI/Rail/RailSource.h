#pragma once

// The name the rail's files give when they insist on running on the main thread
// (MainThread::require), so that a call from elsewhere says where it was caught.
inline constexpr const char railSource[] = "BrevixUI/Rail";
