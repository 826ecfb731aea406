#include <gtest/gtest.h>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// A fatal stop ends the process with a trap. Under test, the process must
// end right there instead of handing the fault to a system debugger, which
// would keep the test's output pipes open and stall the run.
static LONG WINAPI _end_process_on_fault(EXCEPTION_POINTERS *p_info) {
	fflush(stdout);
	fflush(stderr);
	TerminateProcess(GetCurrentProcess(), p_info ? p_info->ExceptionRecord->ExceptionCode : 3);
	return EXCEPTION_EXECUTE_HANDLER;
}
#endif

int main(int argc, char **argv) {
#ifdef _WIN32
	SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
	SetUnhandledExceptionFilter(_end_process_on_fault);
#endif
	testing::InitGoogleTest(&argc, argv);
	return RUN_ALL_TESTS();
}
