// Connection-string secrets masked before a text is logged.
#include <gtest/gtest.h>

#include "qvcom/base/qvmasksecret.h"

TEST(MaskConnectSecrets, HidesEveryFormOfPassword) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"-r A B Task", "-r A B Task"},
      {"DSN=x;UID=u;PWD=secret", "DSN=x;UID=u;PWD=*****"},
      {"DSN=x;Pwd={se;c}}ret};UID=u", "DSN=x;Pwd={*****};UID=u"},
      {"DSN=x;password = s p a c e;Port=1", "DSN=x;password = *****;Port=1"},
      {"-c \"Driver=PG;Pwd=abc\" -r T", "-c \"Driver=PG;Pwd=*****\" -r T"},
      {"-c 'Driver=PG;Pwd=abc' -r T", "-c 'Driver=PG;Pwd=*****' -r T"},
      {"TrustStorePassword=tp;SSLpwd=k", "TrustStorePassword=*****;SSLpwd=*****"},
      // An unterminated braced value is masked to the end.
      {"PWD={never closed; UID=u", "PWD={*****"},
      {"PWD=;UID=u", "PWD=;UID=u"},
      {"PWD=", "PWD="},
      // Keys that merely contain the word keep their values.
      {"PwdHint=x;Passwords2=y", "PwdHint=x;Passwords2=y"},
      {"a==b;PWD==x", "a==b;PWD=*****"},
      {"PWD=caf\xC3\xA9\xFF", "PWD=*****"},
      // A quote inside a bare value belongs to it; only the quote that
      // encloses the whole connection string ends it.
      {"Pwd=it's;UID=u", "Pwd=*****;UID=u"},
      {"Pwd=a\"b;UID=u", "Pwd=*****;UID=u"},
      {"Pwd='quoted;UID=u", "Pwd=*****;UID=u"},
      {"Database=O'Brien;Pwd=it's;UID=u", "Database=O'Brien;Pwd=*****;UID=u"},
      {"-c \"Database=O'Brien;Pwd=it's\" -r T", "-c \"Database=O'Brien;Pwd=*****\" -r T"},
      {"-c 'Pwd=say \"hi\"' -r T", "-c 'Pwd=*****' -r T"},
      {"-c \"Pwd=a\\\"b\" -r T", "-c \"Pwd=*****\" -r T"},
      {"connect(\"DSN=x;PWD=abc\") failed", "connect(\"DSN=x;PWD=*****\") failed"},
      // Tabs around '=' as well as blanks.
      {"PWD\t=x;UID=u", "PWD\t=*****;UID=u"},
      {"DSN=x; Password \t=\t x", "DSN=x; Password \t=\t *****"},
  };
  for (const auto& c : cases) EXPECT_EQ(QVMaskConnectSecrets(c.in), c.out) << c.in;
}
