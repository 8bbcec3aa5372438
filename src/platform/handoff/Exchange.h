#pragma once
// The module's side of the hand-off: one request to the peer's socket and the replies
// it sends while the call waits, in place of a copy-data message sent to a window.
//
//   auto r = platform::handoff::exchange(socketPath("TFrmPrincipalZOLV8"), request, 5000);
//   if (r.status == ExchangeStatus::Replied) for (auto &reply : r.replies) ...
//
// Each message on the socket is one block, exactly the bytes of the request or reply.
#include <QByteArray>
#include <QList>
#include <QString>

namespace platform::handoff {

enum class ExchangeStatus {
    NoPeer,        // nothing listens at the path (no main application)
    UntrustedPeer, // the peer runs as another user: nothing was sent
    NoReply,       // the request went out; no reply came before the peer ended or the wait ran out
    Replied,       // one or more replies (the last one decides)
};

struct ExchangeResult
{
    ExchangeStatus status = ExchangeStatus::NoPeer;
    QList<QByteArray> replies;
    bool timedOut = false; // the wait ran out before the peer finished the call
};

// Largest block read; a longer reply is cut (only its first bytes have meaning).
inline constexpr int kMaxBlock = 64 * 1024;

// Connects, checks the peer's user, sends `request` and collects the replies until the
// peer closes the call or `timeoutMs` has passed. Throws HandoffError on a failure of
// the exchange itself (socket errors other than a missing peer).
ExchangeResult exchange(const QString &socketPath, const QByteArray &request, int timeoutMs);

} // namespace platform::handoff
