// A stand-in for a difference program: writes its arguments, one a line,
// and after each file argument that file's bytes, to the file named by
// TLY_ARGV_RECORD (through a temporary file, so the whole record appears at
// once). Records "argc <n>" first.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
  const char* out = std::getenv("TLY_ARGV_RECORD");
  if (!out || !*out) return 2;
  std::ostringstream rec;
  rec << "argc " << argc << "\n";
  for (int i = 1; i < argc; ++i) {
    rec << "arg " << argv[i] << "\n";
    std::ifstream in(argv[i], std::ios::binary);
    std::ostringstream body;
    body << in.rdbuf();
    rec << "content " << body.str() << "\n";
  }
  const std::string tmp = std::string(out) + ".part";
  {
    std::ofstream f(tmp, std::ios::binary);
    f << rec.str();
  }
  return std::rename(tmp.c_str(), out) == 0 ? 0 : 1;
}
