// Tallymatch: compares the data and schema objects of ODBC data sources.
#include <cstdio>

#include "qvcom/qvmsg.h"

int main(int argc, char** argv) {
  CQVMsg::Get();
  std::printf("Tallymatch %s\n", "0.1.0");
  CQVMsg::DestroyInstance();
  return 0;
}
