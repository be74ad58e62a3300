#pragma once

class YParameterBase;
class YParameterOwner;

// A parameter's value-change event on its way to the GUI. Inside a block nothing is posted (a
// post can allocate, or find the global lock taken and drop the event): the parameter is marked
// in its owner's table, which the owner's timer posts. False only there, when no owner took the
// mark: nothing was posted, and the caller marks again in a later block. Elsewhere the change is
// posted (waiting for the lock as asked) and the result is true.
bool PostOrMarkValueChanged(YParameterBase& parameter, YParameterOwner* owner, bool wait = true);
