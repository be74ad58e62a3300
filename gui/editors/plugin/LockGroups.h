#pragma once

class YParameterOwner;

// Groups the plug-in's multiparameters under their title enable buttons: every enabling owner is
// cleared first; then each multiparameter shown as "Title enable button" becomes the owner of the
// neighbours on either side, up to the first named one whose group (the text up to "#", compared
// without case) differs from its own. A multiparameter's controls are enabled only while its
// owner's value is at least 0.5. GUI thread.
void AssignLockGroups(YParameterOwner& plugin);
