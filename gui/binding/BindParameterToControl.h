#pragma once

class YControl;
class YParameterBase;

// Makes control and parameter follow each other (see YParameterBinding) and records the parameter
// under the tag "PARA" of the control's attachment table, where a host adapter looks up the
// parameter under the pointer. Binding again adds the handlers again; the table keeps one entry,
// which names the last parameter bound. A table whose 16 entries hold other tags raises
// "Could not attach object to control." and binds nothing. GUI thread only.
void BindParameterToControl(YParameterBase& parameter, YControl& control);

// The parameter recorded under "PARA", or null.
YParameterBase* GetBoundParameter(const YControl& control);
