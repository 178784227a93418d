#include "net/Stream.h"

namespace net {

void TStreamClient::Connect(const asio::ip::tcp::endpoint& to) {
  Close();
  core_ = std::make_shared<Core>(io_);
  core_->owner = this;
  std::shared_ptr<Core> core = core_;
  core->socket.async_connect(to, [core](const std::error_code& ec) {
    if (!core->owner) return;
    if (ec) {
      Fail(core, ec);
      return;
    }
    std::error_code ignored;
    core->socket.set_option(asio::ip::tcp::no_delay(true), ignored);
    core->connected = true;
    if (core->owner->OnConnected) core->owner->OnConnected();
    if (!core->owner) return;
    Read(core);
    WriteMore(core);
  });
}

bool TStreamClient::Connected() const { return core_ && core_->connected; }

void TStreamClient::Read(const std::shared_ptr<Core>& core) {
  core->socket.async_read_some(asio::buffer(core->in), [core](const std::error_code& ec, size_t n) {
    if (!core->owner) return;
    if (ec == asio::error::eof) {
      TStreamClient* owner = core->owner;
      owner->Close();
      if (owner->OnClosed) owner->OnClosed();
      return;
    }
    if (ec) {
      Fail(core, ec);
      return;
    }
    if (core->owner->OnData) core->owner->OnData(std::string_view(core->in.data(), n));
    if (core->owner) Read(core);
  });
}

void TStreamClient::Write(std::string_view bytes) {
  if (!core_ || bytes.empty()) return;
  core_->out.append(bytes);
  if (core_->connected) WriteMore(core_);
}

void TStreamClient::WriteMore(const std::shared_ptr<Core>& core) {
  if (core->writeInFlight || core->out.empty() || !core->connected) return;
  core->writing.swap(core->out);
  core->out.clear();
  core->writeInFlight = true;
  asio::async_write(core->socket, asio::buffer(core->writing), [core](const std::error_code& ec, size_t) {
    core->writeInFlight = false;
    core->writing.clear();
    if (!core->owner) return;
    if (ec) {
      Fail(core, ec);
      return;
    }
    WriteMore(core);
  });
}

void TStreamClient::Fail(const std::shared_ptr<Core>& core, const std::error_code& ec) {
  TStreamClient* owner = core->owner;
  owner->Close();
  if (owner->OnError) owner->OnError(ec);
}

void TStreamClient::Close() {
  if (!core_) return;
  std::shared_ptr<Core> core = std::move(core_);
  core_.reset();
  core->owner = nullptr;
  core->connected = false;
  core->out.clear();
  std::error_code ignored;
  if (core->socket.is_open()) {
    core->socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    core->socket.close(ignored);
  }
}

}  // namespace net
