#pragma once

// libFLAC's stream callbacks must not let an exception through: the status of a call on the
// stream, ok when it returned and failed when it threw.
template <class Status, class Call>
Status FlacCallbackStatus(Call&& call, Status ok, Status failed) noexcept {
  try {
    call();
    return ok;
  } catch (...) {
    return failed;
  }
}
