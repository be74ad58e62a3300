#pragma once

#include <cstring>
#include <type_traits>

#include "foundation/events/YTrackedObject.h"

// One handler of an event: a member function of a tracked object, kept without its types so that
// every handler entry has the same size. Only the event that knows the record type calls it.
class YEventHandler {
 public:
  template <class Object, class Class, class Record, class Result>
    requires std::is_base_of_v<YTrackedObject, Object> && std::is_base_of_v<Class, Object>
  YEventHandler(Object* object, Result (Class::*method)(Record&))
      : target(object), invoker(&Invoke<Object, Class, Record, Result>) {
    static_assert(sizeof method <= sizeof code);
    std::memcpy(code, &method, sizeof method);
  }

  YTrackedObject* GetTarget() const { return target; }

  // The same member of the same object.
  bool operator==(const YEventHandler& other) const {
    return target == other.target && invoker == other.invoker && std::memcmp(code, other.code, sizeof code) == 0;
  }

  // The record must be of the type the handler was made for; its result is dropped.
  void Call(void* record) const { invoker(target, code, record); }

 private:
  using Invoker = void (*)(YTrackedObject* target, const unsigned char* code, void* record);

  template <class Object, class Class, class Record, class Result>
  static void Invoke(YTrackedObject* target, const unsigned char* code, void* record) {
    Result (Class::*method)(Record&);
    std::memcpy(&method, code, sizeof method);
    (static_cast<Object*>(target)->*method)(*static_cast<Record*>(record));
  }

  YTrackedObject* target;
  // A member-function pointer: the code address and the adjustment of the object address.
  alignas(void*) unsigned char code[2 * sizeof(void*)] = {};
  Invoker invoker;
};
