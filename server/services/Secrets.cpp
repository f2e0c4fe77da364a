/*
 * Draws random tokens and codes from OpenSSL's generator, hashes text and compares secrets. The
 * generating and hashing functions return "" on failure, so callers must check for it before using
 * the result.
 */
#include "services/Secrets.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace dm::services {

namespace {

std::string Hex(const unsigned char* bytes, size_t count) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(count * 2);
  for (size_t i = 0; i < count; ++i) {
    out += kDigits[bytes[i] >> 4];
    out += kDigits[bytes[i] & 15];
  }
  return out;
}

}  // namespace

std::string RandomToken() {
  unsigned char bytes[32];
  if (RAND_bytes(bytes, sizeof bytes) != 1) return "";
  return Hex(bytes, sizeof bytes);
}

std::string RandomLinkCode(size_t length) {
  static const char kAlphabet[] = "ABCDEFGHJKMNPQRSTUVWXYZ23456789";  // 31 signs
  // The literal's closing zero is no sign, hence 31. As 256 % 31 is 8, bytes 248 to 255 are drawn
  // again and each sign keeps exactly 8 byte values.
  constexpr unsigned kSigns = sizeof kAlphabet - 1;
  std::string code;
  while (code.size() < length) {
    unsigned char byte = 0;
    if (RAND_bytes(&byte, 1) != 1) return "";
    // Bytes past the last whole multiple of the alphabet would favour its first signs.
    if (byte >= 256 - 256 % kSigns) continue;
    code += kAlphabet[byte % kSigns];
  }
  return code;
}

std::string Sha256Hex(const std::string& text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_Digest(text.data(), text.size(), digest, &size, EVP_sha256(), nullptr) != 1) return "";
  return Hex(digest, size);
}

bool ConstantTimeEquals(const std::string& a, const std::string& b) {
  // The sizes must match first, because CRYPTO_memcmp reads a.size() bytes from both.
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace dm::services
