#pragma once
// A TCP connection for sockets that come and go while their handlers are in
// flight (browser probes, the administrator link, the chat lobby): each
// connection's state is shared with its pending handlers, so closing or
// destroying the owner leaves them nothing to touch but that state. The
// callbacks run inside the io_context's handlers and must not run it again;
// a callback may close or destroy its own socket.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include <asio.hpp>

namespace net {

class TStreamClient {
 public:
  explicit TStreamClient(asio::io_context& io) : io_(io) {}
  ~TStreamClient() { Close(); }
  TStreamClient(const TStreamClient&) = delete;
  TStreamClient& operator=(const TStreamClient&) = delete;

  std::function<void()> OnConnected;
  std::function<void(std::string_view)> OnData;
  std::function<void()> OnClosed;                        // the peer ended the stream
  std::function<void(const std::error_code&)> OnError;  // connect, read or write failed

  void Connect(const asio::ip::tcp::endpoint& to);
  // Queued while connecting; written whole and in order once connected.
  void Write(std::string_view bytes);
  void Close();
  bool Connected() const;
  bool Active() const { return core_ != nullptr; }

 private:
  struct Core {
    explicit Core(asio::io_context& io) : socket(io) {}
    asio::ip::tcp::socket socket;
    TStreamClient* owner = nullptr;  // null once closed
    bool connected = false;
    bool writeInFlight = false;
    std::array<char, 16384> in{};
    std::string out, writing;
  };
  static void Read(const std::shared_ptr<Core>& core);
  static void WriteMore(const std::shared_ptr<Core>& core);
  static void Fail(const std::shared_ptr<Core>& core, const std::error_code& ec);

  asio::io_context& io_;
  std::shared_ptr<Core> core_;  // the current connection
};

}  // namespace net
