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
// costs neither memory nor boxes.
#include <QByteArray>
#include <QString>

namespace platform::handoff {

enum class ExchangeStatus {
    NoPeer,        // nothing listens at the path (no main application)
    UntrustedPeer, // the peer runs as another user or is not the expected program: nothing was sent
    NoReply,       // the request went out; no complete reply came before the peer ended,
                   // the wait ran out or the caps were reached
    Replied,       // the first complete reply is in `reply`
};

struct ExchangeResult
{
    ExchangeStatus status = ExchangeStatus::NoPeer;
    QByteArray reply;
    int refused = 0;       // blocks read and refused: shorter than a complete reply
    bool timedOut = false; // the wait ran out before the peer finished the call
    bool capped = false;   // the caps below ended the call
    QString why;           // for UntrustedPeer: what the peer failed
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
    // /proc/<pid>/exe for the pid of the socket's peer credentials); empty accepts any
    // program of our own user.
    QString executable;
    // A block shorter than this is no complete reply.
    int replySize = 1;
};

// Connects, checks the peer (our own user, and the expected program), sends `request`
// and waits for the first complete reply until the peer closes the call or `timeoutMs`
// has passed. Throws HandoffError on a failure of the exchange itself (socket errors
// other than a missing peer).
ExchangeResult exchange(const QString &socketPath, const QByteArray &request, int timeoutMs,
                        const ExpectedPeer &expected = {});

} // namespace platform::handoff
