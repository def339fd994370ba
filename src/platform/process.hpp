#pragma once
// Process-wide settings that the file services rely on, made once at the
// program's start, before any list is written.

// A write past a file-size limit must fail with an error that the game can
// report, rather than end the program with a signal.
void PrepareProcessForFileWriting();
