#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "client/Language.h"
#include "client/Startup.h"
#include "platform/os/Http.h"
#include "TestDir.h"

namespace {

// Answers HTTP requests on 127.0.0.1 with one fixed reply, until destroyed.
class TinyHttpServer {
 public:
  TinyHttpServer(int status, std::string body) : status_(status), body_(std::move(body)) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    ::listen(fd_, 4);
    thread_ = std::thread([this] { Serve(); });
  }
  ~TinyHttpServer() {
    ::shutdown(fd_, SHUT_RDWR);
    ::close(fd_);
    thread_.join();
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::string lastPath;

 private:
  void Serve() {
    for (;;) {
      int c = ::accept(fd_, nullptr, nullptr);
      if (c < 0) return;
      std::string req;
      char buf[1024];
      while (req.find("\r\n\r\n") == std::string::npos) {
        ssize_t n = ::recv(c, buf, sizeof buf, 0);
        if (n <= 0) break;
        req.append(buf, size_t(n));
      }
      size_t sp = req.find(' ');
      lastPath = req.substr(sp + 1, req.find(' ', sp + 1) - sp - 1);
      std::string reply = "HTTP/1.0 " + std::to_string(status_) + " X\r\nContent-Length: " +
                          std::to_string(body_.size()) + "\r\nConnection: close\r\n\r\n" + body_;
      ::send(c, reply.data(), reply.size(), MSG_NOSIGNAL);
      ::close(c);
    }
  }
  int fd_ = -1, status_;
  int port_ = 0;
  std::string body_;
  std::thread thread_;
};

// A game folder with settings, and services that record what start-up asked for.
struct StartupRig {
  TestDir dir;
  StartupState st;
  StartupServices svc;
  std::vector<std::string> boxes, started, opened, splash;
  os::MsgResult answer = os::MsgResult::Ok;
  int requests = 0;

  StartupRig() {
    st.Base = dir.path.string();
    TGameConfig c;
    SetDefaultConfig(c);
    c.SetLanguage("English");
    dir.Write("Config/optver.reg", "3");
    SaveConfig(dir / "Config/config.dat", c);
    dir.Write("Config/Languages/English/language.txt", "\xEF\xBB\xBFzero\r\none\rtwo\nthree\n");
    svc.MessageBox = [this](const std::string& t, const std::string&, os::MsgButtons) {
      boxes.push_back(t);
      return answer;
    };
    svc.StartProgram = [this](const std::string& p, const std::vector<std::string>& args, const std::string& f) {
      started.push_back(p + " in " + f + (args.empty() ? "" : " with args"));
      return true;
    };
    svc.OpenDocument = [this](const std::string& t) {
      opened.push_back(t);
      return true;
    };
    svc.HttpGet = [this](const std::string& url, std::string& body) {
      ++requests;
      return os::HttpGet(url, body);
    };
    svc.Splash = [this](const std::string& t) { splash.push_back(t); };
  }
  bool Run(std::vector<std::string> args = {}) { return RunStartup(args, st, svc); }
  void SetUpdateServer(const std::string& url) {
    dir.Write("Config/user.ini", "[Update]\nserver=" + url + "\npage=http://example.invalid/download\n");
  }
};

}  // namespace

TEST(Startup, StaleSettingsFormatDeletesTheSettings) {
  for (const char* marker : {"2", ""}) {
    StartupRig r;
    r.dir.Write("Config/optver.reg", marker);
    EXPECT_FALSE(r.Run());
    EXPECT_FALSE(std::filesystem::exists(r.dir.path / "Config/config.dat"));
    EXPECT_EQ(r.dir.Read("Config/optver.reg"), "3");
    ASSERT_EQ(r.boxes.size(), 1u);
    EXPECT_EQ(r.boxes[0], "You should configure the game before play. Click OK to run Configuration Panel");
    ASSERT_EQ(r.started.size(), 1u);
    EXPECT_EQ(r.started[0], r.st.Base + "/Config/config in " + r.st.Base + "/Config");
  }
  // A missing marker is created; Cancel starts nothing.
  StartupRig r;
  std::filesystem::remove(r.dir.path / "Config/optver.reg");
  r.answer = os::MsgResult::Cancel;
  EXPECT_FALSE(r.Run());
  EXPECT_EQ(r.dir.Read("Config/optver.reg"), "3");
  EXPECT_TRUE(r.started.empty());
}

TEST(Startup, LoadsSettingsAndLanguageLines) {
  StartupRig r;
  r.dir.Write("Config/config.dat", r.dir.Read("Config/config.dat") + std::string(48, 'x'));
  ASSERT_TRUE(r.Run({"-wine"}));
  EXPECT_TRUE(r.st.Wine);
  EXPECT_EQ(std::filesystem::file_size(r.dir.path / "Config/config.dat"), 152u);
  EXPECT_EQ(r.st.Title, "Kavalor! 3");
  EXPECT_EQ(r.requests, 0);  // no update server set: no request
  EXPECT_EQ(r.st.LangText.Count(), 4);
  EXPECT_EQ(r.st.LangText[0], "zero");
  EXPECT_EQ(r.st.LangText[2], "two");
  EXPECT_EQ(r.st.LangText[3], "three");
  EXPECT_EQ(r.st.LangText[4], "");
  EXPECT_EQ(r.st.LangText[-1], "");

  StartupRig other;
  EXPECT_TRUE(other.Run({"x", "-WINE"}));
  EXPECT_FALSE(other.st.Wine);  // only the first argument counts
}

TEST(Startup, MissingOrUnsafeLanguageEndsWithAMessage) {
  for (const char* lang : {"Klingon", "..", "a/b"}) {
    StartupRig r;
    TGameConfig c;
    SetDefaultConfig(c);
    c.SetLanguage(lang);
    ASSERT_TRUE(SaveConfig(r.dir / "Config/config.dat", c));
    EXPECT_FALSE(r.Run()) << lang;
    ASSERT_EQ(r.boxes.size(), 1u);
    EXPECT_NE(r.boxes[0].find("language"), std::string::npos);
  }
}

TEST(Startup, UpdateCheckAgainstALocalServer) {
  struct Case {
    int status;
    const char* body;
    os::MsgResult answer;
    bool goesOn;
    bool box;
  } cases[] = {
      {200, "1.7.6", os::MsgResult::Ok, true, false},
      {200, "1.7.6\r\n", os::MsgResult::Ok, false, true},  // a line end makes it another version
      {200, "1.8.0", os::MsgResult::Cancel, true, true},
      {404, "1.8.0", os::MsgResult::Ok, true, false},  // failures are swallowed
  };
  for (const auto& c : cases) {
    TinyHttpServer server(c.status, c.body);
    StartupRig r;
    r.SetUpdateServer(server.Url());
    r.answer = c.answer;
    EXPECT_EQ(r.Run(), c.goesOn) << c.body;
    EXPECT_EQ(r.requests, 1);
    EXPECT_EQ(server.lastPath, "/newver/version");
    EXPECT_EQ(r.boxes.size(), c.box ? 1u : 0u) << c.body;
    if (c.box) {
      EXPECT_EQ(r.boxes[0], "New updates found. Click OK to visit the Download Site.");
    }
    EXPECT_EQ(r.opened.size(), (!c.goesOn) ? 1u : 0u);
  }
  // Nobody listening: start-up goes on.
  StartupRig r;
  r.SetUpdateServer("http://127.0.0.1:1");
  EXPECT_TRUE(r.Run());
  EXPECT_TRUE(r.boxes.empty());
}

TEST(Language, FormatSubstitutesOnlyPercentS) {
  EXPECT_EQ(FormatLang("%s killed %s", {"Ann", "Bob"}), "Ann killed Bob");
  EXPECT_EQ(FormatLang("100% %d %s", {"x"}), "100% %d x");
  EXPECT_EQ(FormatLang("%s and %s", {"only"}), "only and ");
  EXPECT_EQ(FormatLang("%s", {"%s"}), "%s");  // arguments are not formats
}
