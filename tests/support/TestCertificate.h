#pragma once

namespace spacemint::support {

/// A certificate for 127.0.0.1 that nobody trusts, and its key, which is no secret: for tests only.
inline constexpr auto testCertificate = R"(
-----BEGIN CERTIFICATE-----
MIIBmjCCAUCgAwIBAgIUGXEqSKcfHv3fAromtWLpPjZPlAYwCgYIKoZIzj0EAwIw
GTEXMBUGA1UEAwwOU3BhY2VtaW50IHRlc3QwIBcNMjYxMTI1MTMzMTQ1WhgPMjEy
NjExMDExMzMxNDVaMBkxFzAVBgNVBAMMDlNwYWNlbWludCB0ZXN0MFkwEwYHKoZI
zj0CAQYIKoZIzj0DAQcDQgAEa7A7q7RvqGz4D0Fpysx1rAzSp8+wzs6DbW3mzl/h
CkrO+5DSgC7bNM+i5UFxKGMWZYFJiCqwHEtlo+pXDy9hyKNkMGIwHQYDVR0OBBYE
FP2zytSPkJ8SEgQGoMUK/LiWqPsnMB8GA1UdIwQYMBaAFP2zytSPkJ8SEgQGoMUK
/LiWqPsnMA8GA1UdEwEB/wQFMAMBAf8wDwYDVR0RBAgwBocEfwAAATAKBggqhkjO
PQQDAgNIADBFAiBosnO39ytao2QQ7ZOy6pKpn/ovlZf08cmwam4vFyqqJAIhALtM
rjMx9Xn8oi6Jpzrdrinldd7uHIVIYWkv+I/oXypf
-----END CERTIFICATE-----
)";
inline constexpr auto testKey = R"(
-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQggFbEd5LrzpNVYf47
MmGtwYtOnF4OEvf0Yw9bXTZwjdChRANCAARrsDurtG+obPgPQWnKzHWsDNKnz7DO
zoNtbebOX+EKSs77kNKALts0z6LlQXEoYxZlgUmIKrAcS2Wj6lcPL2HI
-----END PRIVATE KEY-----
)";

}  // namespace spacemint::support
