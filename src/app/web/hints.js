// SPDX-License-Identifier: MIT
// Most of the page's script runs as it starts: an engine that reads the hint below compiles all
// of it while it streams in, away from the page's own thread, not each function at its first call.
//# allFunctionsCalledOnLoad
