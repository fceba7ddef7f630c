// Host failures (errno values) turned into the fixed DOS failure codes the
// recovery handlers know; the only place where that mapping lives.
#pragma once

// What the failed host call was doing; the same errno can mean different
// things (permission denied is a write-protected disk only when writing).
enum class HostAction {
  kRead,
  kWrite,
  kDirectory,  // making or removing a directory
};

int DosCodeForHostError(int hostErrno, HostAction action);

[[noreturn]] void ThrowHostError(int hostErrno, HostAction action);
