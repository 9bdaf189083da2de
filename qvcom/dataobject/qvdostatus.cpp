/*
 * Defines the status values, each with its display text and a set of flags joined by bitwise or. A
 * status inserted between two others shifts the ids of those after it, so the order here matters
 * to code that keeps ids as numbers.
 */
#include "qvcom/dataobject/qvdostatus.h"

// Defined in id order: each takes the next id of the class counter.
const DO_STATUS DO_STATUS::None("", AutoPop);
const DO_STATUS DO_STATUS::BUSY("Working", AutoPop | Marquee);
const DO_STATUS DO_STATUS::CONNECTING("Connecting", AutoPop | Marquee);
const DO_STATUS DO_STATUS::ERR("Error", AutoPop);
const DO_STATUS DO_STATUS::CANCEL_FAILED("Cancel failed", AutoPop);
const DO_STATUS DO_STATUS::EXECUTING("Executing", Marquee);
// Zero sets neither AutoPop nor Marquee; EXECUTING above sets Marquee alone.
const DO_STATUS DO_STATUS::FETCHING("Retrieving", 0);
const DO_STATUS DO_STATUS::CANCELING_EXECUTION("Canceling", 0);
const DO_STATUS DO_STATUS::EXECUTION_CANCELED("Execution canceled", AutoPop);
const DO_STATUS DO_STATUS::FETCH_CANCELED("Retrieve canceled", AutoPop);
const DO_STATUS DO_STATUS::Initializing("Initializing", AutoPop | Marquee);
const DO_STATUS DO_STATUS::ReservingRows("Reserving rows", Marquee);
const DO_STATUS DO_STATUS::ReservingItems("Reserving items", Marquee);
const DO_STATUS DO_STATUS::SORTING("Sorting", Marquee);
const DO_STATUS DO_STATUS::SORT_CANCELED("Sort canceled", AutoPop);
const DO_STATUS DO_STATUS::INSERTING("Inserting", 0);
const DO_STATUS DO_STATUS::UPDATING("Updating", 0);
const DO_STATUS DO_STATUS::DELETING("Deleting", 0);
