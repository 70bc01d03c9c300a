#pragma once

// What the console needs from the platform; one source file a platform implements it.

// Called first, before anything is printed.
void set_up_console();

// The closing pause: a prompt, then one key press where there is someone to press it.
void wait_for_key();

// Called last, on every way out: leaves the console as set_up_console found it.
void restore_console();
