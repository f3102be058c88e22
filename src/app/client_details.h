// Who a printed report is for and what equipment it covers, as the client details screen keeps it.
#pragma once

#include <string>

namespace qm {

// Who a report is prepared for and what equipment it covers; kept between reports.
struct ClientDetails {
  std::string clientName;
  std::string clientStreet;
  std::string clientCityLine;
  std::string equipmentName;
  std::string serialNumber;
  float reportKind = 0;  // 0 table and summary, -1 summary only
};

}  // namespace qm
