#pragma once
// The withdrawal request itself (PUT /wallet), sent once through the process's
// RootClient, and what its answer means for the dialog: accepted, refused with a
// text the user reads, or unknown (no readable answer came back, so the money
// may have moved and the wallet must be reloaded before anyone tries again).
#include <QCoro/QCoroTask>
#include <string>

#include "app/screens/wallet/page/withdrawal_form.h"

namespace app {

enum class WithdrawalOutcome { accepted, refused, unknown };

struct WithdrawalResult {
    WithdrawalOutcome outcome = WithdrawalOutcome::refused;
    std::string message;  // refused: the user-facing text
};

// Awaits the request to its end (its own 30 s limit; never resent): a request
// that left without a readable answer (time-out, dropped connection, garbled
// body) is `unknown`, a non-zero code `refused` with describeError of the
// backend's message.
QCoro::Task<WithdrawalResult> sendWithdrawal(std::string token, WithdrawalSubmission submission);

}  // namespace app
