#include "platform/Hashes.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "platform/PlacedItem.h"
#include "platform/Seams.h"

namespace platform {

namespace {

#if defined(__x86_64__)
#define BM_CLMUL __attribute__((target("pclmul,sse4.1")))

BM_CLMUL inline __m128i load16(const unsigned char* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
// acc folded by the constants k onto the next 128 bits.
BM_CLMUL inline __m128i fold16(__m128i acc, __m128i k, __m128i next) {
  const __m128i lo = _mm_clmulepi64_si128(acc, k, 0x00);
  return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(acc, k, 0x11), next), lo);
}

#define BM_CLMUL512 __attribute__((target("avx512f,vpclmulqdq,pclmul,sse4.1")))

// Folding constants of the reflected CRC-32 polynomial: x^(d+32) and
// x^(d-32) modulo P, for a fold over d bits.
#define BM_K(lo, hi) _mm_set_epi64x(hi, lo)
#define BM_K_64B BM_K(0x0154442bd4, 0x01c6e41596)   // 64 bytes (256 bytes: 0x011542778a, 0x01322d1430)
#define BM_K_16B BM_K(0x01751997d0, 0x00ccaa009e)   // 16 bytes

BM_CLMUL512 inline __m512i load64(const unsigned char* p) { return _mm512_loadu_si512(p); }
BM_CLMUL512 inline __m512i fold64(__m512i acc, __m512i k, __m512i next) {
  return _mm512_ternarylogic_epi64(_mm512_clmulepi64_epi128(acc, k, 0x00), _mm512_clmulepi64_epi128(acc, k, 0x11),
                                   next, 0x96);
}

// The first blocks taken by four 512-bit registers (sixteen 128-bit lanes,
// 256 bytes a turn), folded down to the four lanes of the last 64 bytes.
// Needs len >= 256; consumes a multiple of 256.
BM_CLMUL512 void startWide(const unsigned char*& buf, size_t& len, uint32_t crc, __m128i x[4]) {
  const __m512i k256 = _mm512_set_epi64(0x01322d1430, 0x011542778a, 0x01322d1430, 0x011542778a, 0x01322d1430,
                                        0x011542778a, 0x01322d1430, 0x011542778a);
  const __m512i k64 = _mm512_set_epi64(0x01c6e41596, 0x0154442bd4, 0x01c6e41596, 0x0154442bd4, 0x01c6e41596,
                                       0x0154442bd4, 0x01c6e41596, 0x0154442bd4);
  __m512i z0 = _mm512_xor_si512(load64(buf), _mm512_set_epi64(0, 0, 0, 0, 0, 0, 0, crc));
  __m512i z1 = load64(buf + 64), z2 = load64(buf + 128), z3 = load64(buf + 192);
  buf += 256;
  len -= 256;
  while (len >= 256) {
    z0 = fold64(z0, k256, load64(buf));
    z1 = fold64(z1, k256, load64(buf + 64));
    z2 = fold64(z2, k256, load64(buf + 128));
    z3 = fold64(z3, k256, load64(buf + 192));
    buf += 256;
    len -= 256;
  }
  z3 = fold64(fold64(fold64(z0, k64, z1), k64, z2), k64, z3);
  _mm512_storeu_si512(x, z3);
}

bool hasWideCarrylessMultiply() {
  static const bool yes = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("vpclmulqdq");
  return yes;
}

// CRC-32 of a block whose length is a multiple of 16 and at least 64, by
// carry-less multiplication (lanes of 128 bits folded, then a Barrett
// reduction), with 512-bit registers where the processor has them. zlib's
// table loop is about twice as slow as reading the file from the page cache.
// `crc` and the result are the raw register values (pre- and post-inverted
// by the caller), as in zlib's own accelerated paths.
BM_CLMUL uint32_t crc32Folded(const unsigned char* buf, size_t len, uint32_t crc) {
  __m128i x[4];
  if (len >= 512 && hasWideCarrylessMultiply()) {
    startWide(buf, len, crc, x);
  } else {
    x[0] = _mm_xor_si128(load16(buf), _mm_cvtsi32_si128(int(crc)));
    x[1] = load16(buf + 16);
    x[2] = load16(buf + 32);
    x[3] = load16(buf + 48);
    buf += 64;
    len -= 64;
  }
  __m128i k = BM_K_64B;
  __m128i x1 = x[0], x2 = x[1], x3 = x[2], x4 = x[3];
  while (len >= 64) {
    x1 = fold16(x1, k, load16(buf));
    x2 = fold16(x2, k, load16(buf + 16));
    x3 = fold16(x3, k, load16(buf + 32));
    x4 = fold16(x4, k, load16(buf + 48));
    buf += 64;
    len -= 64;
  }
  // Four lanes into one, then the remaining 16-byte blocks.
  k = BM_K_16B;
  x1 = fold16(fold16(fold16(x1, k, x2), k, x3), k, x4);
  while (len >= 16) {
    x1 = fold16(x1, k, load16(buf));
    buf += 16;
    len -= 16;
  }
  // 128 bits to 64 (x^64), then Barrett reduction to 32 (P and its quotient).
  const __m128i mask = _mm_setr_epi32(~0, 0, ~0, 0);
  x2 = _mm_clmulepi64_si128(x1, k, 0x10);
  x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), x2);
  k = BM_K(0x0163cd6124, 0);
  x2 = _mm_srli_si128(x1, 4);
  x1 = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, mask), k, 0x00), x2);
  k = BM_K(0x01db710641, 0x01f7011641);
  x2 = _mm_and_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, mask), k, 0x10), mask);
  x2 = _mm_clmulepi64_si128(x2, k, 0x00);
  x1 = _mm_xor_si128(x1, x2);
  return uint32_t(_mm_extract_epi32(x1, 1));
}

bool hasCarrylessMultiply() {
  static const bool yes = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
  return yes;
}
#endif

uint32_t crc32Update(uint32_t crc, const unsigned char* data, size_t size) {
#if defined(__x86_64__)
  if (size >= 64 && hasCarrylessMultiply()) {
    const size_t bulk = size & ~size_t(15);
    crc = ~crc32Folded(data, bulk, ~crc);
    data += bulk;
    size -= bulk;
  }
#endif
  while (size > 0) {
    const uInt part = uInt(std::min<size_t>(size, 1u << 30));
    crc = uint32_t(::crc32(crc, data, part));
    data += part;
    size -= part;
  }
  return crc;
}

// The libcrypto digests, fetched once for the whole run.
const EVP_MD* digestOf(HashKind kind) {
  static const EVP_MD* const table[] = {
      nullptr,
      EVP_MD_fetch(nullptr, "MD5", nullptr),
      EVP_MD_fetch(nullptr, "SHA1", nullptr),
      EVP_MD_fetch(nullptr, "SHA2-256", nullptr),
      EVP_MD_fetch(nullptr, "SHA2-512", nullptr),
      EVP_MD_fetch(nullptr, "SHA3-256", nullptr),
      EVP_MD_fetch(nullptr, "SHA3-512", nullptr),
  };
  return table[int(kind)];
}

// One running checksum of either family.
class Digest {
 public:
  explicit Digest(HashKind kind) : kind_(kind) {
    if (kind == HashKind::Crc32) return;
    const EVP_MD* md = digestOf(kind);
    ctx_ = EVP_MD_CTX_new();
    if (!md || !ctx_ || EVP_DigestInit_ex2(ctx_, md, nullptr) != 1) failed_ = true;
  }
  ~Digest() { EVP_MD_CTX_free(ctx_); }
  Digest(const Digest&) = delete;
  Digest& operator=(const Digest&) = delete;

  HashKind kind() const { return kind_; }
  void add(const unsigned char* data, size_t size) {
    if (kind_ == HashKind::Crc32)
      crc_ = crc32Update(crc_, data, size);
    else if (!failed_ && EVP_DigestUpdate(ctx_, data, size) != 1)
      failed_ = true;
  }
  // Empty when the library failed.
  QString hex() {
    if (kind_ == HashKind::Crc32) return QString::asprintf("%08x", unsigned(crc_));
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (failed_ || EVP_DigestFinal_ex(ctx_, out, &size) != 1) return {};
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(out), int(size)).toHex());
  }

 private:
  HashKind kind_;
  EVP_MD_CTX* ctx_ = nullptr;
  bool failed_ = false;
  uint32_t crc_ = 0;
};

constexpr size_t kChunk = size_t(1) << 20;
constexpr int kSlots = 3;

// Reads into buf up to its size; 0 at the end, -1 with errno on failure.
ssize_t readChunk(int fd, unsigned char* buf, size_t size) {
  for (;;) {
    const ssize_t n = ::read(fd, buf, size);
    if (n >= 0 || errno != EINTR) return n;
  }
}

bool stopped(const std::atomic<bool>* stop) { return stop && stop->load(std::memory_order_relaxed); }

// Counts what was read, and lets a test change the file between two chunks.
void chunkRead(qint64* total, ssize_t n) {
  *total += n;
  if (const Seams::ReadHook& hook = Seams::checksumReadHook()) hook(*total);
}

using DigestList = std::vector<Digest*>;

// Small files, and digests as quick as the read: read and digest on this thread.
FileHashes::Status digestInline(int fd, const DigestList& digests, const std::atomic<bool>* stop, int* error,
                                qint64* total) {
  std::unique_ptr<unsigned char[]> buf(new unsigned char[kChunk]);
  for (;;) {
    if (stopped(stop)) return FileHashes::Status::Stopped;
    const ssize_t n = readChunk(fd, buf.get(), kChunk);
    if (n < 0) {
      *error = errno;
      return FileHashes::Status::Failed;
    }
    if (n == 0) return FileHashes::Status::Ok;
    chunkRead(total, n);
    for (Digest* d : digests) d->add(buf.get(), size_t(n));
  }
}

// Large files with slow digests: this thread reads into a ring of chunks and
// takes the quick digests itself while the chunk is hot in its cache; one
// thread per slow digest consumes the chunks in order. A chunk is read again
// only once every digest has taken it.
class ReadPipeline {
 public:
  ReadPipeline(DigestList quick, DigestList slow) : quick_(std::move(quick)), slow_(std::move(slow)) {
    for (auto& s : slots_) s.buf.reset(new unsigned char[kChunk]);
  }

  FileHashes::Status run(int fd, const std::atomic<bool>* stop, int* error, qint64* total) {
    std::vector<std::thread> workers;
    workers.reserve(slow_.size());
    for (Digest* d : slow_) workers.emplace_back([this, d] { consume(*d); });
    FileHashes::Status status = FileHashes::Status::Ok;
    for (qint64 seq = 0;; ++seq) {
      if (stopped(stop)) {
        status = FileHashes::Status::Stopped;
        break;
      }
      Slot& s = slots_[seq % kSlots];
      {
        std::unique_lock lock(mutex_);
        freed_.wait(lock, [&s] { return s.pending == 0; });
      }
      const ssize_t n = readChunk(fd, s.buf.get(), kChunk);
      if (n < 0) {
        *error = errno;
        status = FileHashes::Status::Failed;
        break;
      }
      if (n == 0) break;
      chunkRead(total, n);
      {
        std::lock_guard lock(mutex_);
        s.size = size_t(n);
        s.pending = int(slow_.size());
        published_ = seq + 1;
      }
      filled_.notify_all();
      for (Digest* d : quick_) d->add(s.buf.get(), s.size);
    }
    {
      std::lock_guard lock(mutex_);
      if (status != FileHashes::Status::Ok) aborted_ = true;
      ended_ = true;
    }
    filled_.notify_all();
    for (auto& w : workers) w.join();
    return status;
  }

 private:
  struct Slot {
    std::unique_ptr<unsigned char[]> buf;
    size_t size = 0;
    int pending = 0;  // slow digests still to take this chunk
  };

  void consume(Digest& digest) {
    for (qint64 seq = 0;; ++seq) {
      Slot& s = slots_[seq % kSlots];
      {
        std::unique_lock lock(mutex_);
        filled_.wait(lock, [&] { return aborted_ || ended_ || published_ > seq; });
        if (aborted_ || published_ <= seq) return;
      }
      digest.add(s.buf.get(), s.size);
      bool last;
      {
        std::lock_guard lock(mutex_);
        last = --s.pending == 0;
      }
      if (last) freed_.notify_one();
    }
  }

  DigestList quick_, slow_;
  Slot slots_[kSlots];
  std::mutex mutex_;
  std::condition_variable filled_, freed_;
  qint64 published_ = 0;  // chunks handed to the slow digests
  bool ended_ = false;
  bool aborted_ = false;
};

FileHashes failure(int error) {
  FileHashes out;
  out.error = error;
  return out;
}

// The file as it was when the read began: the read took all of it, and
// neither its size nor its change time moved meanwhile (a write, a
// truncation, an append all change the change time).
bool sameState(const struct stat& before, const struct stat& after, qint64 read) {
  return read == qint64(before.st_size) && after.st_size == before.st_size &&
         after.st_ctim.tv_sec == before.st_ctim.tv_sec && after.st_ctim.tv_nsec == before.st_ctim.tv_nsec;
}
}  // namespace

QString hashBytes(HashKind kind, const QByteArray& data) {
  Digest d(kind);
  d.add(reinterpret_cast<const unsigned char*>(data.constData()), size_t(data.size()));
  return d.hex();
}

namespace {
// The checksums of the regular file open as `fd` (closed here), seen as `st` when opened.
FileHashes hashOpened(const QList<HashKind>& kinds, int fd, const struct stat& st, const std::atomic<bool>* stop) {
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);

  std::vector<std::unique_ptr<Digest>> digests;
  for (HashKind k : kinds) {
    bool known = false;
    for (const auto& d : digests) known = known || d->kind() == k;
    if (!known) digests.push_back(std::make_unique<Digest>(k));
  }
  // CRC32 runs faster than the read: it is taken on the reading thread.
  DigestList all, quick, slow;
  for (auto& d : digests) {
    all.push_back(d.get());
    (d->kind() == HashKind::Crc32 ? quick : slow).push_back(d.get());
  }
  FileHashes out;
  qint64 read = 0;
  if (st.st_size <= qint64(2 * kChunk) || slow.empty())
    out.status = digestInline(fd, all, stop, &out.error, &read);
  else
    out.status = ReadPipeline(quick, slow).run(fd, stop, &out.error, &read);
  struct stat after;
  const bool afterOk = ::fstat(fd, &after) == 0;
  ::close(fd);
  if (out.status != FileHashes::Status::Ok) return out;
  // A checksum counts for one state of the file only.
  if (!afterOk || !sameState(st, after, read)) return failure(ESTALE);

  QList<QString> distinct;
  for (auto& d : digests) {
    distinct.append(d->hex());
    if (distinct.last().isEmpty()) return failure(EIO);
  }
  for (HashKind k : kinds)
    for (size_t i = 0; i < digests.size(); ++i)
      if (digests[i]->kind() == k) out.hex.append(distinct.at(qsizetype(i)));
  return out;
}
}  // namespace

FileHashes hashFileMany(const QList<HashKind>& kinds, const PlacedItem& item, const std::atomic<bool>* stop) {
  const int fd = item.openForReading();
  if (fd < 0) return failure(errno);
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    const int err = errno;
    ::close(fd);
    return failure(err);
  }
  return hashOpened(kinds, fd, st, stop);
}

}  // namespace platform
