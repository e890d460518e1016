/*
 * Does all its work in the constructor: it fills in an X509 object, signs it and writes the two
 * PEM files, so both path methods name finished files as soon as the object exists. The OpenSSL
 * objects are freed before the constructor returns and only the folder stays, so the paths are
 * good for no longer than the object lives. The two paths are what the HTTPS constructor of
 * LoopbackServer takes.
 */
#pragma once
// A certificate for 127.0.0.1, signed by its own key and marked as an authority, made with
// OpenSSL when the test runs and written with its key to a fresh folder that goes with it.
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/ScratchFolder.h"

namespace quartet::testing {

class SelfSignedCertificate {
public:
    SelfSignedCertificate() {
        EVP_PKEY* key = EVP_EC_gen("P-256");
        X509* certificate = X509_new();
        // X.509 versions count from zero: 2 means version 3, the one that allows extensions.
        X509_set_version(certificate, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
        X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
        X509_gmtime_adj(X509_getm_notAfter(certificate), 24 * 3600);
        X509_set_pubkey(certificate, key);
        X509_NAME* name = X509_get_subject_name(certificate);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        X509_set_issuer_name(certificate, name);
        addExtension(certificate, NID_basic_constraints, "critical,CA:TRUE");
        // Clients match a numeric host against the IP entries here, so a DNS entry would not do.
        addExtension(certificate, NID_subject_alt_name, "IP:127.0.0.1");
        // The signature covers the fields and extensions set above, so nothing in the certificate
        // may change after this.
        X509_sign(certificate, key, EVP_sha256());
        write(keyFile(), [&](FILE* f) { PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr); });
        write(certificateFile(), [&](FILE* f) { PEM_write_X509(f, certificate); });
        X509_free(certificate);
        EVP_PKEY_free(key);
    }
    SelfSignedCertificate(const SelfSignedCertificate&) = delete;
    SelfSignedCertificate& operator=(const SelfSignedCertificate&) = delete;

    /// The certificate, PEM.
    std::string certificateFile() const { return (folder_ / "certificate.pem").string(); }
    /// Its private key, PEM.
    std::string keyFile() const { return (folder_ / "key.pem").string(); }

private:
    static void addExtension(X509* certificate, int nid, const char* value) {
        X509V3_CTX context;
        X509V3_set_ctx_nodb(&context);
        X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
        X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
        // Adds a copy, which leaves the extension for this function to free.
        X509_add_ext(certificate, extension, -1);
        X509_EXTENSION_free(extension);
    }
    template <class Writer>
    static void write(const std::string& path, Writer writer) {
        FILE* file = std::fopen(path.c_str(), "w");
        writer(file);
        std::fclose(file);
    }

    // Being a member, it exists before the constructor body asks for its paths.
    ScratchFolder folder_{"tls"};
};

}  // namespace quartet::testing
