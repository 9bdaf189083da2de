// The update check against an HTTPS server of the test's own on the
// loopback, with a certificate made for the test: the check trusts it only
// through its CA-file setting, never by turning verification off.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/profile.h"
#include "tlymmn/app/updatecheck.h"
#include "testsupport/doubles/apptest.h"

// Runs the application's update check end to end against a python3 child that serves HTTPS, then
// compares return codes, reported messages and the addresses handed to the opener. One server is
// shared by the whole suite, so its status and delay are cleared before and after each test, and a
// test writes the file it wants served before it calls CheckForUpdate. The server reads its
// control files anew at each GET, so the next answer can change without a restart. The settings
// point the check at that server and replace the connection test and the opener. Version parsing
// and the start-up schedule are called directly, without a request.
extern char** environ;

namespace {

using mmntest::AppTest;
using mmntest::BoxRecorder;

// Files beside the served one change the answer: "status" holds a status to
// send with the file's text, "delay" the seconds to wait before answering.
const char* const kServerScript = R"(import http.server, ssl, sys, os, time
os.chdir(sys.argv[1])
def setting(name):
    try:
        with open(name) as f:
            return f.read().strip()
    except OSError:
        return ''
class Handler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass
    def do_GET(self):
        with open('requests.log', 'a') as log:
            log.write(self.path + '\n')
        delay = setting('delay')
        if delay:
            time.sleep(float(delay))
        status = setting('status')
        if not status:
            return super().do_GET()
        body = open('.' + self.path, 'rb').read()
        self.send_response(int(status))
        self.send_header('Content-Length', str(len(body)))
        self.end_headers()
        self.wfile.write(body)
server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Handler)
server.daemon_threads = True
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(sys.argv[2], sys.argv[3])
server.socket = context.wrap_socket(server.socket, server_side=True)
print(server.server_address[1], flush=True)
server.serve_forever()
)";

// Waits for the program to end and returns its exit code. A failed spawn and a death by signal
// both give -1, so a caller needs only to compare with 0.
int RunProgram(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  // The pointers borrow the strings of args, which stay in place until the spawn is done. The cast
  // only satisfies the parameter type of posix_spawnp, which leaves the text alone.
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // The program's chatter is not the test's output.
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  // posix_spawnp searches PATH and returns the error number itself instead of setting errno.
  int rc = posix_spawnp(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&quiet);
  if (rc != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// An HTTPS file server on 127.0.0.1 for the life of the object, serving
// the files of its folder with a certificate for 127.0.0.1.
class HttpsServer {
 public:
  // Makes the folder, the certificate and the script, starts the server and reads its port, in
  // that order, since each step uses the one before. A step that fails returns early with m_pid at
  // -1 or m_nPort at 0; the caller learns of it through IsRunning.
  HttpsServer() {
    char tmpl[] = "/tmp/tlyupdXXXXXX";
    m_dir = ::mkdtemp(tmpl);
    // The server changes into this subfolder and serves from there, so the private key and the
    // certificate, one level up, are not among the served files.
    m_root = m_dir / "www";
    std::filesystem::create_directory(m_root);
    m_cert = (m_dir / "cert.pem").string();
    std::string key = (m_dir / "key.pem").string();
    // The certificate is self-signed, so one file is both the server's certificate and the CA file
    // for the check. The subjectAltName carries the IP address, which is what a client matches for
    // an address in a URL. With -nodes the key has no passphrase for Python to ask for.
    if (RunProgram({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", m_cert,
                    "-days", "1", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-batch"}) != 0)
      return;
    // The temporary stream is closed at the end of this statement, so the script is complete on
    // disk before python3 opens it.
    std::ofstream(m_dir / "server.py") << kServerScript;
    int out[2];
    if (pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the write end of the pipe, over which it reports its
    // port.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string script = (m_dir / "server.py").string(), root = m_root.string();
    std::vector<std::string> args = {"python3", script, root, m_cert, key};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int rc = posix_spawnp(&m_pid, "python3", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its write end: if the child dies before it prints, the read below
    // then meets end of file instead of waiting forever.
    close(out[1]);
    if (rc != 0) {
      // After a failed spawn the value of the pid is unspecified, so it is put back to the mark
      // for "no child" that the destructor tests.
      m_pid = -1;
      close(out[0]);
      return;
    }
    // The server prints its port once it listens.
    FILE* in = fdopen(out[0], "r");
    // Blocks until the line arrives. The script binds port 0, so the system picks a free port and
    // parallel runs do not collide. Output without a number leaves 0, which IsRunning takes as not
    // started.
    if (fscanf(in, "%d", &m_nPort) != 1) m_nPort = 0;
    fclose(in);
  }
  ~HttpsServer() {
    // The test matters beyond tidiness: kill with -1 would signal every process the user may
    // signal.
    if (m_pid > 0) {
      kill(m_pid, SIGTERM);
      // Reaps the child, and makes sure it has ended before its working folder is removed.
      waitpid(m_pid, nullptr, 0);
    }
    std::filesystem::remove_all(m_dir);
  }
  // Both parts are needed: a child that started but ended before printing a port has a valid pid
  // and port 0.
  bool IsRunning() const { return m_pid > 0 && m_nPort > 0; }
  std::string Base() const { return "https://127.0.0.1:" + std::to_string(m_nPort); }
  const std::string& CertFile() const { return m_cert; }
  // Replaces the whole file and closes it before returning, so the next request sees the full
  // text. The bytes go out unchanged, an embedded NUL included.
  void Serve(const std::string& body) {
    std::ofstream(m_root / "tlymatch_update_x64.txt", std::ios::binary | std::ios::trunc) << body;
  }
  // Without the file, and with no status set, the server answers with its own 404 page. Removing a
  // file that is not there is no error.
  void Remove() { std::filesystem::remove(m_root / "tlymatch_update_x64.txt"); }
  // The status sent with the file's text, and the wait before any answer; 0
  // for none.
  void SetStatus(int status) { Setting("status", status); }
  void SetDelay(int seconds) { Setting("delay", seconds); }
  // A value of 0 deletes the control file, which the script reads as an empty setting. With a
  // status set the script opens the requested file itself, so a body must have been served first.
  void Setting(const char* name, int value) {
    if (value)
      std::ofstream(m_root / name, std::ios::trunc) << value;
    else
      std::filesystem::remove(m_root / name);
  }
  // Counts the requests for the updates file since the server started, so callers compare with an
  // earlier count. The script logs a request before any delay or status applies; a connection
  // refused during the TLS handshake never gets that far and is not counted.
  int Requests() const {
    std::ifstream in(m_root / "requests.log");
    int n = 0;
    for (std::string line; std::getline(in, line);) n += line == "/tlymatch_update_x64.txt";
    return n;
  }

 private:
  std::filesystem::path m_dir, m_root;
  std::string m_cert;
  pid_t m_pid = -1;
  int m_nPort = 0;
};

class UpdateCheckTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // A fatal failure here keeps the test body from running, but TearDown still runs.
    ASSERT_TRUE(s_server->IsRunning()) << "the test's HTTPS server did not start (openssl, python3)";
    COstrelUpdateCheck::ResetSettings();
    auto& s = COstrelUpdateCheck::GetSettings();
    s.m_strBase = s_server->Base();
    s.m_strCAFile = s_server->CertFile();
    // The running version that the served versions are measured against.
    s.m_version = {2, 5, 6, 10};
    s.m_fnIsConnected = [] { return true; };
    // The lambda holds the fixture's address, so it must not be called once the fixture is gone;
    // TearDown resets the settings for that reason.
    s.m_fnOpenUrl = [this](const std::string& url) {
      m_vOpened.push_back(url);
      return true;
    };
    // Command-line mode is the default here, so no question is asked; the test of the question
    // switches it off.
    m_app->SetCommandLineRun(1);
    s_server->SetStatus(0);
    s_server->SetDelay(0);
  }
  void TearDown() override {
    s_server->SetStatus(0);
    s_server->SetDelay(0);
    COstrelUpdateCheck::ResetSettings();
    AppTest::TearDown();
  }
  // One server for the suite means the RSA key is generated and Python started only once.
  static void SetUpTestSuite() { s_server = new HttpsServer; }
  static void TearDownTestSuite() {
    delete s_server;
    s_server = nullptr;
  }
  // The blanks land after the address. A text longer than size would be cut, so callers pass a
  // size above the text's length.
  static std::string Padded(std::string text, size_t size) {
    text.resize(size, ' ');
    return text;
  }
  static HttpsServer* s_server;
  std::vector<std::string> m_vOpened;
};
HttpsServer* UpdateCheckTest::s_server = nullptr;

TEST_F(UpdateCheckTest, RepliesDecideTheOutcome) {
  const std::string page = "https://dl.example.com/tallymatch/setup";
  struct Case {
    const char* what;
    std::string body;  // empty: no file on the server
    int32_t result;
    const char* says;  // part of a message or line
  } cases[] = {
      {"running version", "2.5.6.10\t" + page, 0, "Application is up to date."},
      {"511 bytes are read", Padded("2.5.6.10\t" + page, 511), 0, "Application is up to date."},
      {"512 bytes fill the buffer", Padded("2.5.6.10\t" + page, 512), -1, "Read Buffer Too Small"},
      {"far larger", Padded("2.5.6.10\t" + page, 5000), -1, "Tallymatch updates file is larger than read buffer"},
      {"an HTML page", "<html><body>gone</body></html>", -1, "Tallymatch updates file was not found on the server"},
      {"no file (the server's error page)", "", -1, "404 File Not Found"},
      {"a plain not-found text", "File Not Found", -1, "Tallymatch updates file was not found on the server"},
      {"larger revision", "2.5.6.11\t" + page, 0x1000, "Application update is available."},
      {"larger minor", "2.6.0.0\t" + page, 0x1000, "Application update is available."},
      {"larger major", "3.0.0.0\t" + page, 0x1000, "Application update is available."},
      {"smaller minor, larger build and revision", "2.4.99.99\t" + page, 0, "Application is up to date."},
      {"smaller revision", "2.5.6.9\t" + page, 0, "Application is up to date."},
      {"three parts", "2.5.6\t" + page, -1, "Version info string found on server is unknown/invalid"},
      {"five parts", "2.5.6.1.1\t" + page, -1, "Version info string found on server is unknown/invalid"},
      {"an empty part", "2..6.11\t" + page, -1, "Version info string found on server is unknown/invalid"},
      {"a letter", "2.5.6.1x\t" + page, -1, "Version info string found on server is unknown/invalid"},
      {"a sign", "2.5.+6.11\t" + page, -1, "Version info string found on server is unknown/invalid"},
      {"past 32 bits", "2.5.6.4294967296\t" + page, -1, "Version info string found on server is unknown/invalid"},
      {"the largest part", "2.5.6.4294967295\t" + page, 0x1000, "Application update is available."},
      {"no tab", "2.5.6.11 " + page, -1, "Failed to read updates info. Please try later."},
      {"no address", "2.5.6.11\t", -1, "Failed to read updates info. Please try later."},
      {"no version", "\t" + page, -1, "Failed to read updates info. Please try later."},
      {"plain http", "2.5.6.11\thttp://dl.example.com/setup", -1, "not a valid https address"},
      {"a file", "2.5.6.11\tfile:///bin/sh", -1, "not a valid https address"},
      {"a command", "2.5.6.11\t; rm -rf /tmp/x", -1, "not a valid https address"},
      {"no host", "2.5.6.11\thttps:///setup", -1, "not a valid https address"},
      {"a blank inside", "2.5.6.11\thttps://dl.example.com/a b", -1, "not a valid https address"},
      {"a shell line", "2.5.6.11\t$(reboot)", -1, "not a valid https address"},
      {"an option", "2.5.6.11\t--help", -1, "not a valid https address"},
      {"invalid UTF-8 in the version", "2.5.6.\xff\thttps://dl.example.com/", -1,
       "Version info string found on server is unknown/invalid"},
      {"a NUL in the version", std::string("2.5.6.1\0", 8) + "1\thttps://dl.example.com/", -1,
       "Version info string found on server is unknown/invalid"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.body.empty()) s_server->Remove();
    else s_server->Serve(c.body);
    // A fresh capture for each case, so a message from an earlier row cannot satisfy this one.
    tlytest::HubCapture hub;
    EXPECT_EQ(m_app->CheckForUpdate(), c.result);
    EXPECT_TRUE(hub->Has(c.says)) << hub->Dump();
    EXPECT_TRUE(hub->HasLog("Checking for application update..."));
    // Checked both ways: a failed check or a newer version must not also claim to be up to date.
    EXPECT_EQ(hub->Has("Application is up to date."), c.result == 0) << hub->Dump();
  }
  // A command-line run never asks and never opens anything.
  EXPECT_TRUE(m_vOpened.empty());
}

// Only an answer with status 200 is the updates file: an error page that
// happens to hold a newer version line is no answer at all.
TEST_F(UpdateCheckTest, OnlyAnAnswerOfStatus200IsTheFile) {
  s_server->Serve("2.5.7.0\thttps://dl.example.com/setup");
  // The 203 row shows that success statuses other than 200 are refused too. 404 gets the not-found
  // message, while the other refusals name their status.
  struct Case {
    int status;
    int32_t result;
    const char* says;
  } cases[] = {
      {200, 0x1000, "Application update is available."},
      {500, -1, "The update server answered with HTTP status 500, not with the updates file"},
      {503, -1, "The update server answered with HTTP status 503"},
      {404, -1, "Tallymatch updates file was not found on the server"},
      {203, -1, "The update server answered with HTTP status 203"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    s_server->SetStatus(c.status);
    tlytest::HubCapture hub;
    EXPECT_EQ(m_app->CheckForUpdate(), c.result);
    EXPECT_TRUE(hub->Has(c.says)) << hub->Dump();
    EXPECT_EQ(hub->Has("Application update is available."), c.status == 200) << hub->Dump();
  }
}

// A server that does not answer holds the check (and the window it runs on)
// only as long as the time-out: 10 seconds unless set otherwise.
TEST_F(UpdateCheckTest, AServerThatDoesNotAnswerIsGivenUpAtTheTimeOut) {
  // SetUp has just reset the settings, so this reads the default.
  EXPECT_EQ(COstrelUpdateCheck::GetSettings().m_nTimeoutSeconds, 10);
  COstrelUpdateCheck::GetSettings().m_nTimeoutSeconds = 1;
  s_server->Serve("2.5.7.0\thttps://dl.example.com/setup");
  // Four seconds against a time-out of one leaves a wide margin on a slow machine. The handler may
  // still be sleeping when the next test starts; each connection has its own thread, so that test
  // is not held up.
  s_server->SetDelay(4);
  tlytest::HubCapture hub;
  EXPECT_EQ(m_app->CheckForUpdate(), -1);
  EXPECT_TRUE(hub->HasMsg("The update server did not answer within 1 seconds")) << hub->Dump();
  EXPECT_FALSE(hub->Has("Application update is available.")) << hub->Dump();
}

// With a newer version found, No returns 0x1000 and Yes returns 1, but Yes with a failing opener
// returns 0x1000 again.
TEST_F(UpdateCheckTest, TheUserChoosesWhetherTheDownloadPageOpens) {
  m_app->SetCommandLineRun(0);
  // The line end must be stripped from the address while %20 and the query stay as they are, as
  // the comparison after Yes shows.
  s_server->Serve("2.5.7.0\thttps://dl.example.com/a%20b?x=1\r\n");
  BoxRecorder boxes;
  boxes.m_nAnswer = 7;  // No
  EXPECT_EQ(m_app->CheckForUpdate(), 0x1000);
  ASSERT_EQ(boxes.m_vBoxes.size(), 1u);
  EXPECT_EQ(boxes.m_vBoxes[0],
            "Check for Update: Application update is available.\nDo you want to download the new update?");
  EXPECT_TRUE(m_vOpened.empty());
  boxes.m_nAnswer = 6;  // Yes
  EXPECT_EQ(m_app->CheckForUpdate(), 1);
  EXPECT_EQ(m_vOpened, (std::vector<std::string>{"https://dl.example.com/a%20b?x=1"}));
  // Quotes and separators stay inside the one address handed to the opener.
  m_vOpened.clear();
  s_server->Serve("2.5.7.0\thttps://dl.example.com/a';touch${IFS}x;'b?q=\"1\"|2");
  EXPECT_EQ(m_app->CheckForUpdate(), 1);
  ASSERT_EQ(m_vOpened.size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  // Together with the single entry above it shows the address was not split at a quote or
  // semicolon.
  EXPECT_EQ(m_vOpened[0].rfind("https://dl.example.com/a';touch", 0), 0u) << m_vOpened[0];
  // An opener that fails: reported, nothing counts as downloaded.
  COstrelUpdateCheck::GetSettings().m_fnOpenUrl = [](const std::string&) { return false; };
  tlytest::HubCapture hub;
  EXPECT_EQ(m_app->CheckForUpdate(), 0x1000);
  EXPECT_TRUE(hub->HasMsg("Failed to open the download page")) << hub->Dump();
}

TEST_F(UpdateCheckTest, NoConnectionMakesNoRequest) {
  s_server->Serve("2.5.6.10\thttps://dl.example.com/");
  // The log grows over the whole suite, so only the difference from this count means something.
  int before = s_server->Requests();
  COstrelUpdateCheck::GetSettings().m_fnIsConnected = [] { return false; };
  tlytest::HubCapture hub;
  // A missing connection has its own code, apart from the -1 of a failed check.
  EXPECT_EQ(m_app->CheckForUpdate(), -3);
  EXPECT_EQ(s_server->Requests(), before);
  EXPECT_TRUE(hub->HasMsg("Not connected to internet")) << hub->Dump();
  EXPECT_FALSE(hub->Has("Application is up to date."));
}

TEST_F(UpdateCheckTest, AServerWithoutATrustedCertificateIsRefused) {
  // This reply would give 0, up to date, if the connection were accepted, so -1 can only come from
  // the refusal.
  s_server->Serve("2.5.6.10\thttps://dl.example.com/");
  int before = s_server->Requests();
  // The system's trusted certificates do not include the test's.
  COstrelUpdateCheck::GetSettings().m_strCAFile.clear();
  tlytest::HubCapture hub;
  EXPECT_EQ(m_app->CheckForUpdate(), -1);
  EXPECT_TRUE(hub->HasMsg("InternetOpenUrl")) << hub->Dump();
  EXPECT_EQ(s_server->Requests(), before);
  // Nor is a host name the certificate does not name.
  COstrelUpdateCheck::GetSettings().m_strCAFile = s_server->CertFile();
  COstrelUpdateCheck::GetSettings().m_strBase.replace(8, 9, "localhost");
  EXPECT_EQ(m_app->CheckForUpdate(), -1);
  EXPECT_EQ(s_server->Requests(), before);
}

// Uses no fixture, because neither call needs the server or the application.
TEST(UpdateCheckParts, RequestFileAndVersionParts) {
  // Serve, Remove and Requests spell out this same name; if it changes, they must change with it.
  // The leading slash joins it to a base address that ends in the port.
  EXPECT_EQ(COstrelUpdateCheck::GetFileName(), "/tlymatch_update_x64.txt");
  tagAppVersion v;
  ASSERT_TRUE(COstrelUpdateCheck::ParseVersion("0.0.0.0", v));
  ASSERT_TRUE(COstrelUpdateCheck::ParseVersion("1.22.333.4444", v));
  EXPECT_EQ(v.m_nMinor, 22u);
  EXPECT_EQ(v.m_nRevision, 4444u);
  // Covers missing and empty parts at either end, a fifth part, a byte that is not a digit, a
  // blank and a sign.
  for (const char* bad : {"", "1.2.3", "1.2.3.", ".1.2.3", "1.2.3.4.", "1.2.3.\xff", "1.2.3. 4", "-1.2.3.4"})
    EXPECT_FALSE(COstrelUpdateCheck::ParseVersion(bad, v)) << bad;
}

// When the automatic check at start-up is due, from what the profile holds.
TEST_F(UpdateCheckTest, TheAutomaticCheckIsDueByTheStoredTime) {
  plt::Profile& p = plt::AppProfile();
  const char* s = COstrelUpdateCheck::PROFILE_SECTION;
  const std::string key = COstrelUpdateCheck::GetLastCheckKey();
  // A fixed time instead of the clock keeps the day arithmetic below exact.
  const int64_t now = 1'800'000'000;
  // Stores the time as the raw 8 bytes of an int64_t, the form in which it is read back below.
  auto store = [&](int64_t t) {
    std::vector<uint8_t> b(sizeof t);
    std::memcpy(b.data(), &t, sizeof t);
    p.WriteBinary(s, key, b);
  };
  // With no frequency stored the period is seven days, and the limit counts as due: 6 * 86400
  // seconds is too early, 7 * 86400 is enough. A frequency of 1 means one day. A time in the
  // future is due, or a clock once set wrong would hold back the check until then.
  struct Case {
    const char* name;
    int32_t frequency;  // -2: not stored
    int64_t last;       // -1: not stored
    bool due;
  } cases[] = {
      {"never checked", -2, -1, true},
      {"six days ago", -2, now - 6 * 86400, false},
      {"seven days ago", -2, now - 7 * 86400, true},
      {"yesterday, daily", 1, now - 86400, true},
      {"an hour ago, daily", 1, now - 3600, false},
      {"in the future", -2, now + 86400 * 365, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row starts from an empty section, so a value left out of the row is really absent.
    p.DeleteSection(s);
    if (c.frequency != -2) p.WriteInt(s, "Frequency", c.frequency);
    if (c.last >= 0) store(c.last);
    EXPECT_EQ(COstrelUpdateCheck::TakeAutoCheckTurn(p, now), c.due);
    std::vector<uint8_t> b;
    ASSERT_TRUE(p.GetBinary(s, key, b));
    int64_t kept = 0;
    // Copies no more than was stored, so a short value cannot be read past its end.
    std::memcpy(&kept, b.data(), std::min(b.size(), sizeof kept));
    // A due check stores its time first; one not due leaves the time alone.
    EXPECT_EQ(kept, c.due ? now : c.last);
  }
  // A damaged time is due; a frequency of 0 switches the check off for good.
  p.DeleteSection(s);
  // Three bytes cannot hold the 8-byte time.
  p.WriteBinary(s, key, {1, 2, 3});
  EXPECT_TRUE(COstrelUpdateCheck::TakeAutoCheckTurn(p, now));
  p.WriteInt(s, "Frequency", 0);
  // Thirty days on, the check would be due by time, so only the frequency of 0 can hold it back.
  EXPECT_FALSE(COstrelUpdateCheck::TakeAutoCheckTurn(p, now + 86400 * 30));
  // The fallback is 1, so a 0 here must have been written by the call above.
  EXPECT_EQ(p.GetInt(s, "Enable", 1), 0);
  p.WriteInt(s, "Frequency", 1);
  // Restoring the frequency does not bring the check back, as the stored Enable of 0 still holds.
  EXPECT_FALSE(COstrelUpdateCheck::TakeAutoCheckTurn(p, now + 86400 * 30));
}

}  // namespace
