#pragma once
#include "base/json.h"
#include "app/api/endpoint.h"
#include <QObject>
