#pragma once

// The table of pointer destructors: for each value type, the function that
// releases a bare value of that type (not a Variant) in place, or nothing
// when the type holds no resource. Filled once at start-up, read-only after.
void register_destructor_table();
void unregister_destructor_table();
