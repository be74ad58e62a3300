#pragma once

#include <cstring>
#include <type_traits>

#include "foundation/events/YTrackedObject.h"

// The members that may handle an event whose record is Record: one that takes the record, or one
// that takes nothing, for a handler that only acts on the event and reads nothing of it.
template <class Method, class Record>
inline constexpr bool kHandlesRecord = false;
template <class Class, class Result, class Record>
inline constexpr bool kHandlesRecord<Result (Class::*)(Record&), Record> = true;
template <class Class, class Result, class Record>
inline constexpr bool kHandlesRecord<Result (Class::*)(), Record> = true;
template <class Method, class Record>
concept YHandlerOf = kHandlesRecord<Method, Record>;

// One handler of an event: a member function of a tracked object, kept without its types so that
// every handler entry has the same size. Only the event that knows the record type calls it.
class YEventHandler {
 public:
  // Taken is the record type, or empty for a member that takes no record.
  template <class Object, class Class, class Result, class... Taken>
    requires std::is_base_of_v<YTrackedObject, Object> && std::is_base_of_v<Class, Object> && (sizeof...(Taken) <= 1)
  YEventHandler(Object* object, Result (Class::*method)(Taken&...))
      : target(object), invoker(&Invoke<Object, Class, Result, Taken...>) {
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

  template <class Object, class Class, class Result, class... Taken>
  static void Invoke(YTrackedObject* target, const unsigned char* code, [[maybe_unused]] void* record) {
    Result (Class::*method)(Taken&...);
    std::memcpy(&method, code, sizeof method);
    (static_cast<Object*>(target)->*method)(*static_cast<Taken*>(record)...);
  }

  YTrackedObject* target;
  // A member-function pointer: the code address and the adjustment of the object address.
  alignas(void*) unsigned char code[2 * sizeof(void*)] = {};
  Invoker invoker;
};
