// The ways one encode can fail, each with the one sentence the user sees. Only decoding and the
// encoders end an encode with one of these; the picture steps in between never fail it.
#pragma once

#include "Platform/Threads/SpareCores.h"

#include <QString>

#include <variant>

struct CodecError {
    enum class Kind {
        tooBigForWebP,     // payload: the long edge
        wouldLoseFrames,   // payload: the frame count
        unreadable,
        undecodable,
        encodingFailed,
        damaged,
        encoderLibrary,    // a failure of an encoding library, passed on with its own text
        outOfMemory,       // the picture's work ran out of memory (an allocation threw)
        tooLargeToOpen,    // payload: the declared width and height, beyond what is decoded
        tooBigForHEIC,     // payload: the long edge
    };

    Kind kind = Kind::encodingFailed;
    qint64 number = 0;     // the long edge, the frame count or the width
    QString libraryText;   // only for encoderLibrary
    qint64 height = 0;     // only for tooLargeToOpen

    static CodecError tooBigForWebP(qint64 longEdge) { return {Kind::tooBigForWebP, longEdge, {}}; }
    static CodecError wouldLoseFrames(qint64 count) { return {Kind::wouldLoseFrames, count, {}}; }
    static CodecError unreadable() { return {Kind::unreadable, 0, {}}; }
    static CodecError undecodable() { return {Kind::undecodable, 0, {}}; }
    static CodecError encodingFailed() { return {Kind::encodingFailed, 0, {}}; }
    static CodecError damaged() { return {Kind::damaged, 0, {}}; }
    static CodecError encoderLibrary(const QString& text) { return {Kind::encoderLibrary, 0, text}; }
    static CodecError outOfMemory() { return {Kind::outOfMemory, 0, {}}; }
    static CodecError tooLargeToOpen(qint64 width, qint64 height) { return {Kind::tooLargeToOpen, width, {}, height}; }
    static CodecError tooBigForHEIC(qint64 longEdge) { return {Kind::tooBigForHEIC, longEdge, {}}; }
    // The exception being handled, as the failure of the one picture it came from: an allocation
    // that failed is outOfMemory, anything else encodingFailed. Call only inside a catch block.
    static CodecError fromCurrentException();

    QString description() const;
    // The picture was read, but its file could not be made: an encoder failed or refused it, or
    // memory ran out. Every other failure is the source's: it could not be read as a picture.
    bool arisesInEncoding() const;

    bool operator==(const CodecError&) const = default;
};

// A value, or the CodecError that prevented it.
template <typename T>
class CodecOutcome;

// Runs one picture's work behind a barrier: whatever it throws ends as that picture's CodecError,
// never as an exception that reaches a thread pool or takes the program down. Only a stopped
// picture's SpareCores::Stopped goes on to the job that stopped it (which ends as stopped, not as
// a picture that failed); outside a stopped job nothing throws it.
template <typename F>
auto caughtAsCodecError(F&& work) -> decltype(work())
{
    try {
        return work();
    } catch (const SpareCores::Stopped&) {
        throw;
    } catch (...) {
        return CodecError::fromCurrentException();
    }
}

template <typename T>
class CodecOutcome {
public:
    CodecOutcome(T value) : m_state(std::move(value)) {}
    CodecOutcome(CodecError error) : m_state(std::move(error)) {}

    bool ok() const { return std::holds_alternative<T>(m_state); }
    explicit operator bool() const { return ok(); }
    const T& value() const { return std::get<T>(m_state); }
    T& value() { return std::get<T>(m_state); }
    const CodecError& error() const { return std::get<CodecError>(m_state); }

private:
    std::variant<T, CodecError> m_state;
};
