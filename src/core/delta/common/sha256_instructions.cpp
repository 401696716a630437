/*
 * Compresses SHA-256 blocks with the x86 SHA extensions when built by a GCC-compatible compiler
 * for x86 and not disabled by MW_NO_SHA_INSTRUCTIONS. Other builds get stubs that report no
 * support. HasShaInstructions probes the processor once. CompressWithShaInstructions rearranges
 * the eight state words into ABEF and CDGH vectors, runs sixteen groups of four rounds per block,
 * and then restores the word order.
 */
#include "core/delta/common/sha256_instructions.h"

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__)) && \
    !defined(MW_NO_SHA_INSTRUCTIONS)
#define MW_SHA_INSTRUCTIONS 1
#include <cpuid.h>
#include <immintrin.h>
#endif

#include "core/delta/common/sha256_constants.h"

namespace mw::delta {

#ifdef MW_SHA_INSTRUCTIONS
bool HasShaInstructions() {
  // A function-local static runs the CPUID probe once and caches the answer.
  static const bool present = [] {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    // SSE4.1 (leaf 1, ECX bit 19) is required alongside SHA (leaf 7, EBX bit 29) because the
    // routine also uses SSE4.1 blends.
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return false;
    const bool sse41 = (ecx & (1u << 19)) != 0;
    if (!__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx)) return false;
    const bool sha = (ebx & (1u << 29)) != 0;
    return sse41 && sha;
  }();
  return present;
}

// The instructions keep the eight state words as two vectors, ABEF and CDGH,
// and do two rounds per call; the message schedule advances four words at a
// time.
__attribute__((target("sha,sse4.1"))) void CompressWithShaInstructions(
    std::array<std::uint32_t, 8>& state, const std::uint8_t* blocks, std::size_t blockCount) {
  // Byte shuffle that reverses each 4-byte lane, turning big-endian message words into native
  // ones.
  const __m128i bigEndian = _mm_set_epi8(12, 13, 14, 15, 8, 9, 10, 11, 4, 5, 6, 7, 0, 1, 2, 3);
  __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state.data()));       // DCBA
  __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state.data() + 4));  // HGFE
  low = _mm_shuffle_epi32(low, 0xB1);                                                  // CDAB
  high = _mm_shuffle_epi32(high, 0x1B);                                                // EFGH
  // ABEF takes A and B from low and E and F from high; CDGH blends in the remaining halves.
  __m128i abef = _mm_alignr_epi8(low, high, 8);
  __m128i cdgh = _mm_blend_epi16(high, low, 0xF0);

  for (; blockCount > 0; --blockCount, blocks += 64) {
    // Saved for the feed-forward addition after this block's 64 rounds.
    const __m128i savedAbef = abef, savedCdgh = cdgh;
    __m128i words[4];
    for (int i = 0; i < 4; ++i) {
      words[i] = _mm_shuffle_epi8(
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(blocks + 16 * i)), bigEndian);
    }
    // The four vectors in words act as a ring holding the last sixteen schedule words.
    for (int group = 0; group < 16; ++group) {
      __m128i& current = words[group & 3];
      if (group >= 4) {
        // words[group & 3] still holds the group four back.
        const __m128i& previous = words[(group - 1) & 3];
        __m128i next = _mm_sha256msg1_epu32(current, words[(group - 3) & 3]);
        next = _mm_add_epi32(next, _mm_alignr_epi8(previous, words[(group - 2) & 3], 4));
        current = _mm_sha256msg2_epu32(next, previous);
      }
      __m128i message = _mm_add_epi32(
          current,
          _mm_load_si128(reinterpret_cast<const __m128i*>(kSha256RoundConstants + 4 * group)));
      cdgh = _mm_sha256rnds2_epu32(cdgh, abef, message);
      // Moves the upper two message words down for the second pair of rounds.
      message = _mm_shuffle_epi32(message, 0x0E);
      abef = _mm_sha256rnds2_epu32(abef, cdgh, message);
    }
    abef = _mm_add_epi32(abef, savedAbef);
    cdgh = _mm_add_epi32(cdgh, savedCdgh);
  }

  // Reverses the ABEF/CDGH layout so that state holds A to H in order again.
  const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
  const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(state.data()), _mm_blend_epi16(feba, dchg, 0xF0));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(state.data() + 4), _mm_alignr_epi8(dchg, feba, 8));
}

#else

bool HasShaInstructions() { return false; }
// Sha256 never reaches this stub, since it calls the routine only when HasShaInstructions is true.
void CompressWithShaInstructions(std::array<std::uint32_t, 8>&, const std::uint8_t*, std::size_t) {}

#endif

}  // namespace mw::delta
