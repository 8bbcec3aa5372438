#pragma once
// The module's side of the hand-off: one request to the peer's socket and the reply it
// sends while the call waits, in place of a copy-data message sent to a window.
//
//   auto r = platform::handoff::exchange(socketPath("TFrmPrincipalZOLV8"), request, 5000, peer);
//   if (r.status == ExchangeStatus::Replied) use(r.reply);
//
// Each message on the socket is one block, exactly the bytes of the request or reply.
// The first complete reply ends the call; the socket is closed on anything sent after it,
// and what the call reads is capped in blocks and bytes, so a peer that floods replies
// costs neither memory nor boxes. One wait bounds the whole call, the connect included
// (a peer that listens but never accepts), and a readable cancel descriptor ends it.
//
// Two checks name the peer, both from the kernel: the socket's credentials (SO_PEERCRED,
// the process that listened, held by its pidfd) before the request goes out, and the
// credentials of the reply message itself (SO_PASSCRED, SCM_CREDENTIALS: the process that
// wrote it), since a listening process may hand the connection to another. With a program
// expected, the writer must be the process held, still running. Only what arrives after the
// check of the peer counts: a message already waiting then refuses the call, as a process
// may write first and become the program after. What this cannot exclude:
// a process of our own user may trace or take over the program itself; such a process is
// inside the trust boundary.
#include <QByteArray>
#include <QString>

namespace platform::handoff {

enum class ExchangeStatus {
    NoPeer, // nothing listens at the path (no main application)
    NotAccepted, // the peer listens but did not take the call within the wait: nothing was sent
    UntrustedPeer, // the peer runs as another user or is not the expected program, or a
                   // message was waiting before the request (nothing was sent), or the
                   // complete reply was written by such a process (refused)
    NoReply, // the request went out; no complete reply came before the peer ended,
             // the wait ran out or the caps were reached
    Replied, // the first complete reply is in `reply`
    Cancelled, // the cancel descriptor became readable (an ending signal): the call gave up
};

struct ExchangeResult
{
    ExchangeStatus status = ExchangeStatus::NoPeer;
    QByteArray reply;
    int refused = 0; // blocks read and refused: shorter than a complete reply
    bool timedOut = false; // the wait ran out before the peer finished the call
    bool capped = false; // the caps below ended the call
    QString why; // for UntrustedPeer and NotAccepted: what the peer failed
};

// Largest block read; a longer reply is cut (only its first bytes have meaning).
inline constexpr int kMaxBlock = 64 * 1024;
// What one call reads at most before it gives up on the peer.
inline constexpr int kMaxBlocks = 16;
inline constexpr qint64 kMaxBytes = 1024 * 1024;

// What the module expects of its peer and its reply.
struct ExpectedPeer
{
    // The program the peer must be running (its executable, as the kernel names it in
    // /proc/<pid>/exe, for the pid of the socket's peer credentials and for the pid of the
    // reply message's credentials); empty accepts any program of our own user.
    QString executable;
    // A block shorter than this is no complete reply.
    int replySize = 1;
};

// Connects, checks the peer (our own user, and the expected program), sends `request`
// and waits for the first complete reply until the peer closes the call or `timeoutMs`
// has passed since the call began; the reply counts only when its sender passes the same
// checks. `cancelFd` (when >= 0) is watched throughout: once readable, the call ends as
// Cancelled. Throws HandoffError on a failure of the exchange itself (socket errors other
// than a missing peer).
ExchangeResult exchange(const QString &socketPath, const QByteArray &request, int timeoutMs,
                        const ExpectedPeer &expected = {}, int cancelFd = -1);

} // namespace platform::handoff
