#pragma once
// A shared library that is loaded the first time a picture needs it rather than when the program
// starts. The codec libraries of the rarer formats (HEIF, AVIF) bring some forty libraries of
// their own, and loading and relocating them was the larger part of a one-picture run's start.
//
// The code that uses such a library keeps calling its functions by their own names: a file of
// forwarding functions (CodecLibraries.cpp) defines each of them and calls the
// library's own through the address found here. Before its first call, the code asks `missing()`,
// so that a library that is not installed fails one picture with a sentence, never the program.
// The program's own modules (plugins/) are loaded the same way.
#include <QByteArray>
#include <QString>

#include <mutex>
#include <optional>
#include <utility>

class OnDemandLibrary
{
public:
    // fileName: the library's name as the dynamic loader looks it up ("libheif.so.1"), or a path.
    // How the library's own calls to other libraries are bound: all at loading (a missing symbol is
    // then a loading failure), or each at its first call, which loads a large module faster.
    enum class Binding { atLoading, atFirstCall };

    explicit OnDemandLibrary(QByteArray fileName, Binding binding = Binding::atLoading)
        : m_fileName(std::move(fileName)), m_binding(binding)
    {
    }
    OnDemandLibrary(const OnDemandLibrary&) = delete;
    OnDemandLibrary& operator=(const OnDemandLibrary&) = delete;

    // Loads the library, once for the process. None when it is loaded; otherwise the sentence
    // the user sees, with the loader's own reason.
    std::optional<QString> missing();
    // Loads the library, once for the process. None when it is loaded; otherwise the loader's own
    // reason, for a caller that says in its own words what could not be done.
    std::optional<QString> loadFailure();

    // The address of one of the library's functions, loading the library first. A library that
    // cannot be loaded, or lacks the function, ends the program with the reason: callers ask
    // missing() first, and the forwarding files list only functions the library has.
    void* function(const char* name);

    template <typename Pointer>
    Pointer function(const char* name)
    {
        return reinterpret_cast<Pointer>(function(name));
    }

    // The path of one of the program's own modules: beside the running program, else in the
    // folder the program was built in (where the test programs find it).
    static QByteArray programModule(const char* fileName);
    // The path of a file beside the running program, whether or not it is there.
    static QByteArray besideProgram(const char* fileName);

private:
    void load();

    QByteArray m_fileName;
    Binding m_binding;
    std::once_flag m_once;
    void* m_handle = nullptr;
    QString m_reason;
};

// In a forwarding file: the function `name` of `library` (an OnDemandLibrary), typed as the
// library's header declares it and looked up once.
#define TESSARY_ON_DEMAND_FUNCTION(library, name)                                       \
    []() {                                                                              \
        static const auto address = (library).function<decltype(&::name)>(#name);       \
        return address;                                                                 \
    }()
