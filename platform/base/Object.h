// The root of the class hierarchy: every object the class library hands around by
// reference (components, persistent sub-objects, senders of events) derives from it.
#pragma once

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;
};
