#pragma once
// The three sockets of the client on one io_context, event-driven: the
// callbacks run inside the io_context's handlers and must not run it again.
// Writes never raise SIGPIPE (Asio sends with MSG_NOSIGNAL on Linux).
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>

#include <asio.hpp>

namespace net {

// A TCP connection: a non-blocking connect, reads as they arrive, and writes
// that go out whole in the order they were given.
class TTcpClient {
 public:
  explicit TTcpClient(asio::io_context& io) : socket_(io) {}
  TTcpClient(const TTcpClient&) = delete;
  TTcpClient& operator=(const TTcpClient&) = delete;

  std::function<void()> OnConnected;
  std::function<void(std::string_view)> OnData;
  std::function<void()> OnClosed;                        // the peer ended the stream
  std::function<void(const std::error_code&)> OnError;  // connect, read or write failed

  void Connect(const asio::ip::tcp::endpoint& to);
  void Write(std::string_view bytes);
  void Close();
  bool Connected() const { return state_ == State::Connected; }
  bool Active() const { return state_ != State::Idle; }

 private:
  enum class State : uint8_t { Idle, Connecting, Connected };
  void Read();
  void WriteMore();
  void Fail(const std::error_code& ec);

  asio::ip::tcp::socket socket_;
  State state_ = State::Idle;
  uint64_t generation_ = 0;  // handlers of an earlier connection do nothing
  std::array<char, 65536> in_{};
  std::string out_;      // waiting to be written
  std::string writing_;  // being written
  bool writeInFlight_ = false;
};

// A UDP socket on any local port; datagrams in with their sender.
class TUdpClient {
 public:
  explicit TUdpClient(asio::io_context& io) : socket_(io) {}
  TUdpClient(const TUdpClient&) = delete;
  TUdpClient& operator=(const TUdpClient&) = delete;

  std::function<void(const asio::ip::udp::endpoint&, std::string_view)> OnDatagram;

  bool Open();
  bool IsOpen() const { return socket_.is_open(); }
  void SendTo(const asio::ip::udp::endpoint& to, std::string_view bytes);
  uint16_t LocalPort() const;
  void Close();

 private:
  void Receive();
  asio::ip::udp::socket socket_;
  uint64_t generation_ = 0;
  int32_t errorsInRow_ = 0;
  asio::ip::udp::endpoint from_;
  std::array<char, 65536> in_{};
};

// The IPv4 address of a dotted address or a host name, looked up once and
// synchronously (an asynchronous lookup would start a thread).
bool ResolveIPv4(const std::string& host, asio::ip::address_v4& out);

}  // namespace net
