#pragma once

#include <QString>

/** Salted, deliberately slow password hashes (libsodium's crypto_pwhash_str). */
namespace PasswordHash {

/** The hash string of password; empty when hashing failed (out of memory). */
QString Hash(const QString& password);

/** True when password matches hash; false for any malformed hash. */
bool Verify(const QString& hash, const QString& password);

/** True when text has the form of a hash made by Hash. */
bool IsHash(const QString& text);

} // namespace PasswordHash
