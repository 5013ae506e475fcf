// The application's answers to the hooks the lower layers leave: alerts,
// document classification, the database's window and its list updates,
// the engine menu and engine replies, and the idle step while an Apple
// event waits.
#pragma once

void InstallApplicationHooks();
void RemoveApplicationHooks();
