#pragma once
// Where this user's local sockets live, and who is at the other end of one.
// A socket in a folder other users can write to may belong to anyone: the
// folder must be ours alone, and the peer is checked on both sides anyway.

#include <QString>
#include <optional>
#include <sys/types.h>

namespace platform {

// A folder only this user can enter, for local sockets: XDG_RUNTIME_DIR when
// it is a real folder (not a link) of ours that nobody else can enter; else
// "<temporary folder>/brindlemorrow-<uid>", made or tightened to 0700 when it
// is ours. "" when neither can be had (another user holds that name).
QString privateSocketFolder();

// The effective user id of the process at the other end of a connected local
// socket (SO_PEERCRED); nullopt when the system cannot tell.
std::optional<uid_t> peerUid(qintptr socketDescriptor);

// True when the peer runs as this process's effective user.
bool peerIsSameUser(qintptr socketDescriptor);

}  // namespace platform
