/*
 * Non-template forms of the header's three steps, taking an AsideProof and an AsideBack. They look
 * at the private name, test the item there, and remove it by that name; whatever fails the proof
 * or will not go is sent back.
 */
#include "platform/PutAside.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/Looks.h"

namespace platform {

AsideEnd checkAsideAt(int dir, const QByteArray& aside, const AsideProof& proof, const AsideBack& back,
                      struct stat* st) {
  struct stat look;
  // ENOENT means nothing stands aside, so nothing is sent back and backErr stays 0. Any other
  // failed look still sends the item back, with no lstat.
  if (const int err = lookAt(dir, aside, &look)) return {err, err == ENOENT ? 0 : back(nullptr)};
  if (st) *st = look;
  if (proof(look)) return {};
  return {ESTALE, back(&look)};
}

AsideEnd removeAsideAt(int dir, const QByteArray& aside, bool folder, const AsideBack& back) {
  if (::unlinkat(dir, aside.constData(), folder ? AT_REMOVEDIR : 0) == 0) return {};
  const int err = errno;
  struct stat look;
  if (lookAt(dir, aside, &look) != 0) return {err, errno == ENOENT ? 0 : back(nullptr)};
  return {err, back(&look)};
}

AsideEnd removeProvenAsideAt(int dir, const QByteArray& aside, const AsideProof& proof, const AsideBack& back) {
  struct stat st;
  const AsideEnd checked = checkAsideAt(dir, aside, proof, back, &st);
  // Removal runs only once the proof passed, which also filled st; its type picks AT_REMOVEDIR for
  // a folder.
  return checked.err != 0 ? checked : removeAsideAt(dir, aside, S_ISDIR(st.st_mode), back);
}

}  // namespace platform
