/*
 * Hashes passwords with libsodium and checks them against stored hash strings. Hashing and
 * verifying must both encode the password as UTF-8, or existing hashes stop matching.
 */
#include "PasswordHash.h"

#include <sodium.h>

namespace {

bool Init()
{
    // sodium_init returns 1 when the library is already initialised, so only a negative value is a
    // failure; the static keeps the first result.
    static const bool ok = sodium_init() >= 0;
    return ok;
}

} // namespace

namespace PasswordHash {

QString Hash(const QString& password)
{
    if (!Init())
        return {};
    const QByteArray bytes = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return {};
    return QString::fromLatin1(out);
}

bool Verify(const QString& hash, const QString& password)
{
    if (!Init() || !IsHash(hash))
        return false;
    const QByteArray h = hash.toLatin1();
    const QByteArray p = password.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), p.constData(),
                                    static_cast<unsigned long long>(p.size())) == 0;
}

bool IsHash(const QString& text)
{
    // crypto_pwhash_STRBYTES counts the terminating zero, so the text itself must be shorter.
    return text.startsWith(QLatin1String("$argon2")) && text.size() < crypto_pwhash_STRBYTES;
}

} // namespace PasswordHash
