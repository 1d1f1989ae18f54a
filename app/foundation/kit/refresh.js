.pragma library

// Runs a page's reload and calls finish once it has ended, either way. The reload
// may answer a thenable (a Promise or a QCoro task); a failure is passed on after
// the indicator has closed, without being shown.
function run(action, finish) {
    let result
    try {
        result = action ? action() : undefined
    } catch (e) {
        finish()
        throw e
    }
    if (result && typeof result.then === "function") {
        result.then(function () { finish() }, function (e) { finish(); throw e })
    } else {
        finish()
    }
}
