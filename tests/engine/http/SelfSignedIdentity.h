/*
 * Generates the key and certificate in the constructor and records in one flag whether that
 * worked, so callers check ready() before handing the two pointers to a server.
 */
#pragma once
// A throwaway key and self-signed certificate for a loopback TLS server, made in memory.
#include <openssl/evp.h>
#include <openssl/x509.h>

namespace httptest {

class SelfSignedIdentity {
public:
    SelfSignedIdentity() {
        key_ = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
        cert_ = X509_new();
        if (!key_ || !cert_) return;
        ASN1_INTEGER_set(X509_get_serialNumber(cert_), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert_), 0);
        // The certificate holds for one hour from construction: 60 * 60 seconds.
        X509_gmtime_adj(X509_getm_notAfter(cert_), 60 * 60);
        X509_NAME* name = X509_get_subject_name(cert_);
        const unsigned char commonName[] = "127.0.0.1";
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, commonName, -1, -1, 0);
        // Issuer equal to subject, signed with its own key, is what makes it self-signed. Signing
        // comes last because the signature covers the fields set above.
        ready_ = X509_set_issuer_name(cert_, name) == 1 && X509_set_pubkey(cert_, key_) == 1 &&
                 X509_sign(cert_, key_, EVP_sha256()) > 0;
    }
    ~SelfSignedIdentity() {
        X509_free(cert_);
        EVP_PKEY_free(key_);
    }
    SelfSignedIdentity(const SelfSignedIdentity&) = delete;
    SelfSignedIdentity& operator=(const SelfSignedIdentity&) = delete;

    bool ready() const { return ready_; }
    X509* certificate() const { return cert_; }  // owned here; a server takes its own reference
    EVP_PKEY* key() const { return key_; }

private:
    EVP_PKEY* key_ = nullptr;
    X509* cert_ = nullptr;
    bool ready_ = false;
};

}  // namespace httptest
