#pragma once

class YControl;
class YXMLItem;

// The installed preset header step (YControl::SetPresetHeaderHook), for controls that store
// presets of their own form; true when there is none.
bool PassesPresetHeader(YControl& control, YXMLItem& node);
