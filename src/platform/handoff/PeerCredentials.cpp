#include "platform/handoff/PeerCredentials.h"

#include "platform/handoff/HandoffError.h"

#include <sys/socket.h>

#include <cerrno>
#include <cstring>

namespace platform::handoff {

PeerCredentials peerCredentials(int fd)
{
    struct ucred cred {};
    socklen_t len = sizeof cred;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof cred)
        throw HandoffError(std::string("SO_PEERCRED: ") + std::strerror(errno));
    return PeerCredentials{cred.pid, cred.uid, cred.gid};
}

bool peerTrusted(const PeerCredentials &peer, uid_t self)
{
    return peer.uid == self;
}

} // namespace platform::handoff
