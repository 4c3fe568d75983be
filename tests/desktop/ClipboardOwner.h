// Another program on the X server that owns the clipboard and the primary
// selection: a connection and a window of its own, served by a thread of its
// own, answering as it was told to.
#pragma once

#include <QByteArray>
#include <QList>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

struct xcb_connection_t;

namespace desktop {

class ClipboardOwner {
public:
    enum class Answers {
        Always,        // every request, with its text
        OnceThenQuit,  // the first request; it is gone before anyone can ask again
        TextThenQuit,  // its formats and its text; it is gone before anyone can ask again
        Never,         // no request: a program that hangs
        Stopped,       // nothing until Continue(), as a program stopped by a signal: requests wait
        Slowly,        // its formats at once, its text late and in parts: longer than a wait in all
    };
    // What it offers, and how it takes the selections.
    struct Offer {
        // "text/plain;charset=utf-8" among its formats, first of the texts.
        bool Utf8Mime = false;
        // It takes the selections at the server's time, not at CurrentTime.
        bool Stamped = false;
        // It lists "text/plain;charset=utf-8" and refuses it when asked.
        bool RefusesUtf8Mime = false;
        // It refuses this target when asked, though it lists it.
        const char* Refuses = nullptr;
        // It never answers a request for this target, nor one for a text
        // of this selection.
        const char* IgnoresTarget = nullptr;
        const char* IgnoresSelection = nullptr;
        // Each answer this long after its request came.
        int DelayMs = 0;
        // Its text in parts of this size (INCR), each this long after the
        // requestor took the last.
        int PartBytes = 0;
        int PartMs = 0;
        // The first part of its first answer in parts waits for
        // ReleaseParts().
        bool HoldsFirstPart = false;
        // It refuses every request.
        bool RefusesAll = false;
        // Its text in Latin-1 (STRING) alone.
        bool Latin1Only = false;
        // Its text by this target alone, written with the type named.
        const char* OnlyTarget = nullptr;
        const char* OnlyType = nullptr;
        // Its answers are told with time 0 (CurrentTime), not the request's.
        bool TimeZero = false;
        // Its answers are told naming this target, not the one asked for;
        // its refusals naming this one ("" for none).
        const char* NamesTarget = nullptr;
        const char* RefusalNames = nullptr;
        // Its text in parts without end.
        bool Endless = false;
        // It answers its formats, and its first request for a text once
        // Continue() is called.
        bool StopsAtText = false;
        // The selections it takes.
        bool TakesClipboard = true;
        bool TakesSelection = true;
    };
    // Owns both selections once it returns (Owns() says whether it could),
    // with the same text in both, or a text for each.
    ClipboardOwner(Answers answers, QByteArray text);
    ClipboardOwner(Answers answers, QByteArray clipboardText, QByteArray selectionText);
    ClipboardOwner(Answers answers, QByteArray clipboardText, QByteArray selectionText, Offer offer);
    ~ClipboardOwner();
    ClipboardOwner(const ClipboardOwner&) = delete;
    ClipboardOwner& operator=(const ClipboardOwner&) = delete;

    bool Owns() const { return m_owns; }
    // The requests it has had, and the answers it has sent, each passed on
    // by the server.
    int Requests() const { return m_requests; }
    int Answered() const { return m_answered; }
    // The parts of its answers in parts that it has written, and those the
    // requestor has taken.
    int PartsGiven() const { return m_partsGiven; }
    int PartsTaken() const { return m_partsTaken; }
    bool Gone() const { return m_gone; }
    // A stopped owner, or one stopped at its text, goes on: it takes in the requests that waited and
    // answers them, and every later one. Returns once its answers are sent,
    // or whether it could not.
    bool Continue();
    // It takes its selections anew, as a program copies again; the server
    // has it done once this returns.
    void TakeAgain();
    // A held first part is written.
    void ReleaseParts() { m_released = true; }
    // Runs `call` on its own thread when the next request comes, before it
    // answers.
    void OnNextRequest(std::function<void()> call);
    // The property named by the latest request it has had.
    std::uint32_t LastProperty() const { return m_lastProperty; }
    // Its text from now on, in both selections, without taking them again.
    void SetText(const QByteArray& text);

private:
    void Serve();
    void Answer(const void* request);
    // Whether it gives its text for the target; whether it answers the
    // request at all.
    bool GivesText(std::uint32_t target) const;
    bool Ignores(const void* request) const;
    void SetOwner(std::uint32_t window);
    void RoundTrip();
    std::uint32_t ServerTime();
    // Gives `data` to the requestor's property in parts, each once the last
    // is taken, `msApart` after it; the answer ends with an empty part.
    void GiveInParts(const void* request, std::uint32_t type, const QByteArray& data, qsizetype part, int msApart);
    QList<std::uint32_t> Selections() const;

    struct Atoms {
        std::uint32_t Clipboard, Targets, Utf8, Text, Utf8Mime, Incr, Only, OnlyType, NamesTarget, RefusalNames,
            Refuses, IgnoresTarget, IgnoresSelection;
    };

    const Answers m_answers;
    std::mutex m_textLock;
    QByteArray m_text;
    QByteArray m_selectionText;
    const Offer m_offer;
    std::uint32_t m_time = 0;
    xcb_connection_t* m_c = nullptr;
    std::uint32_t m_window = 0;
    Atoms m_atoms{};
    bool m_owns = false;
    std::atomic<int> m_requests{0};
    std::atomic<std::uint32_t> m_lastProperty{0};
    std::atomic<int> m_answered{0};
    std::atomic<int> m_partsGiven{0};
    std::atomic<int> m_partsTaken{0};
    std::atomic<bool> m_gone{false};
    std::atomic<bool> m_stop{false};
    // When a stopped owner goes on (steady clock, ms); none yet.
    std::atomic<std::int64_t> m_continueAt{0};
    std::mutex m_onRequestLock;
    std::function<void()> m_onRequest;
    std::atomic<bool> m_continued{false};
    std::atomic<bool> m_released{false};
    std::thread m_thread;
};

}  // namespace desktop
