#include "net/Sockets.h"

namespace net {

void TTcpClient::Connect(const asio::ip::tcp::endpoint& to) {
  Close();
  state_ = State::Connecting;
  const uint64_t gen = generation_;
  socket_.async_connect(to, [this, gen](const std::error_code& ec) {
    if (gen != generation_) return;
    if (ec) {
      Fail(ec);
      return;
    }
    std::error_code ignored;
    socket_.set_option(asio::ip::tcp::no_delay(true), ignored);
    state_ = State::Connected;
    if (OnConnected) OnConnected();
    if (gen != generation_) return;
    Read();
    WriteMore();
  });
}

void TTcpClient::Read() {
  const uint64_t gen = generation_;
  socket_.async_read_some(asio::buffer(in_), [this, gen](const std::error_code& ec, size_t n) {
    if (gen != generation_) return;
    if (ec == asio::error::eof) {
      Close();
      if (OnClosed) OnClosed();
      return;
    }
    if (ec) {
      Fail(ec);
      return;
    }
    if (OnData) OnData(std::string_view(in_.data(), n));
    if (gen == generation_) Read();
  });
}

void TTcpClient::Write(std::string_view bytes) {
  if (state_ == State::Idle || bytes.empty()) return;
  out_.append(bytes);
  if (state_ == State::Connected) WriteMore();
}

void TTcpClient::WriteMore() {
  if (writeInFlight_ || out_.empty() || state_ != State::Connected) return;
  writing_.swap(out_);
  out_.clear();
  writeInFlight_ = true;
  const uint64_t gen = generation_;
  asio::async_write(socket_, asio::buffer(writing_), [this, gen](const std::error_code& ec, size_t) {
    if (gen != generation_) return;
    writeInFlight_ = false;
    writing_.clear();
    if (ec) {
      Fail(ec);
      return;
    }
    WriteMore();
  });
}

void TTcpClient::Fail(const std::error_code& ec) {
  Close();
  if (OnError) OnError(ec);
}

void TTcpClient::Close() {
  ++generation_;
  std::error_code ignored;
  if (socket_.is_open()) {
    socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    socket_.close(ignored);
  }
  state_ = State::Idle;
  out_.clear();
  writing_.clear();
  writeInFlight_ = false;
}

bool TUdpClient::Open() {
  if (socket_.is_open()) return true;
  std::error_code ec;
  socket_.open(asio::ip::udp::v4(), ec);
  if (!ec) socket_.bind(asio::ip::udp::endpoint(asio::ip::address_v4::any(), 0), ec);
  if (ec) {
    std::error_code ignored;
    socket_.close(ignored);
    return false;
  }
  ++generation_;
  Receive();
  return true;
}

void TUdpClient::Receive() {
  const uint64_t gen = generation_;
  socket_.async_receive_from(asio::buffer(in_), from_, [this, gen](const std::error_code& ec, size_t n) {
    if (gen != generation_) return;
    if (ec == asio::error::operation_aborted || !socket_.is_open()) return;
    // Other errors (an ICMP report of an earlier send) leave the socket
    // usable; a socket that only fails stops receiving.
    if (ec) {
      if (++errorsInRow_ > 64) return;
    } else {
      errorsInRow_ = 0;
      if (OnDatagram) OnDatagram(from_, std::string_view(in_.data(), n));
    }
    if (gen == generation_) Receive();
  });
}

void TUdpClient::SendTo(const asio::ip::udp::endpoint& to, std::string_view bytes) {
  if (!socket_.is_open()) return;
  std::error_code ignored;
  socket_.send_to(asio::buffer(bytes.data(), bytes.size()), to, 0, ignored);
}

uint16_t TUdpClient::LocalPort() const {
  std::error_code ec;
  const auto ep = socket_.local_endpoint(ec);
  return ec ? 0 : ep.port();
}

void TUdpClient::Close() {
  ++generation_;
  std::error_code ignored;
  socket_.close(ignored);
}

bool ResolveIPv4(const std::string& host, asio::ip::address_v4& out) {
  if (host.empty()) return false;
  std::error_code ec;
  out = asio::ip::make_address_v4(host, ec);
  if (!ec) return true;
  asio::io_context io;
  asio::ip::tcp::resolver resolver(io);
  const auto results = resolver.resolve(asio::ip::tcp::v4(), host, "", ec);
  if (ec) return false;
  for (const auto& r : results) {
    const asio::ip::address a = r.endpoint().address();
    if (a.is_v4()) {
      out = a.to_v4();
      return true;
    }
  }
  return false;
}

}  // namespace net
