// Captures what the message hub receives while a test runs, and runs python3
// parsers over text the renderer produced.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "qvcom/report/qvmsg.h"

// Listens to the hub for as long as it lives, so a test just declares one and reads the vectors.
// Log fills lines and both forms of LogMsg fill messages, but only the MSGTYPE form adds a
// caption, so captions and messages need not match by index.
class CaptureLog : public CQVLog {
 public:
  // The hub is given this object's address, so the destructor has to withdraw it.
  CaptureLog() { CQVMsg::Get().AddLog(this); }
  ~CaptureLog() override { CQVMsg::Get().RemoveLog(this); }
  // A null text is stored as an empty string, since std::string cannot be built from null.
  int32_t Log(const LOGTYPE&, const char* text) override { return lines.emplace_back(text ? text : ""), 0; }
  int32_t LogBlank(const LOGTYPE&) override { return 0; }
  int32_t LogHeader(const char*) override { return 0; }
  int32_t LogFooter(const LOGTYPE&, const char*) override { return 0; }
  int32_t LogMsg(const char*, int32_t, const char* text, int16_t, const DBMSTYPE*, const char*,
                 const char*) override {
    return messages.emplace_back(text ? text : ""), 0;
  }
  int32_t LogMsg(const MSGTYPE&, const char* text, const char* caption, uint32_t, const char*, int32_t) override {
    captions.emplace_back(caption ? caption : "");
    return messages.emplace_back(text ? text : ""), 0;
  }
  int32_t ClearLogEntry() override { return 0; }
  int32_t ClearLogDisplay() override { return 0; }
  // Finds a part of any message or line; captions are not searched.
  bool Has(const std::string& part) const {
    for (const auto& m : messages)
      if (m.find(part) != std::string::npos) return true;
    for (const auto& m : lines)
      if (m.find(part) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> messages, lines, captions;
};

// A temporary file that goes away with the object.
class TempFile {
 public:
  // mkstemp creates the file and so reserves a unique name. With a suffix the file is renamed, and
  // from then on path is the name to use and base no longer exists.
  explicit TempFile(const std::string& suffix = "") {
    char tmpl[] = "/tmp/tlytextXXXXXX";
    int fd = mkstemp(tmpl);
    if (fd >= 0) close(fd);
    base = tmpl;
    path = base + suffix;
    if (!suffix.empty()) std::rename(base.c_str(), path.c_str());
  }
  ~TempFile() { std::remove(path.c_str()); }
  void Write(const std::string& bytes) const {
    std::ofstream f(path, std::ios::binary);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  std::string Read() const {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  }
  std::string base, path;
};

// Runs a python3 script over the file `input` and returns what it prints
// (UTF-8); the exit status goes to `status`.
inline std::string RunPython(const std::string& script, const std::string& input, int& status) {
  TempFile py(".py"), in, out;
  py.Write(script);
  in.Write(input);
  std::string cmd = "python3 " + py.path + " " + in.path + " > " + out.path + " 2>&1";
  // This is the wait status on POSIX: 0 means success, but an exit code of 1 reads as 256.
  status = std::system(cmd.c_str());
  return out.Read();
}
