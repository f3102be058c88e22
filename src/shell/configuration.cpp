#include "shell/configuration.h"

#include "app/session.h"

namespace qm {

void SetDefaultCompanyDetails(Session& app) {
  app.companyName = "Y O U R   C O M P A N Y   N A M E   H E R E";
  app.companyAddress = "STREET ADDRESS";
  app.companyCity = "CITY, STATE  ZIP";
  app.companyPhone = "TELEPHONE";
}

void ReadConfiguration(Session& app) {
  const Status read = ReadConfigurationFile(app.configFileName, app.configFile);
  app.configProblem = read ? std::string() : app.configFileName + " " + read.error().reason;
  if (!read && app.configFile.length == 0) {
    // Nothing could be read: keep what we have, or the defaults on a first read.
    if (app.companyName.empty()) SetDefaultCompanyDetails(app);
    return;
  }
  if (app.configFile.foreign) {
    // Not ours: kept under another name, and a default record takes its place. When it cannot
    // be moved it stays as it is and nothing is written.
    SetDefaultCompanyDetails(app);
    const std::string kept = MoveAside(app.configFileName);
    if (kept.empty()) {
      app.configProblem =
          app.configFileName + " is not a QUILLMASTER file and cannot be moved aside";
      return;
    }
    app.configFile = ConfigurationFile{};
    app.configFile.path = app.configFileName;
    app.configProblem = app.configFileName + " was not a QUILLMASTER file: kept as " + kept;
    // The default record could not be written in its place: say that as well.
    if (const Status written = WriteConfiguration(app); !written) {
      app.configProblem = app.configFileName + " was kept as " + kept + "; " +
                          written.error().reason.substr(app.configFileName.size() + 1);
    }
    return;
  }
  const ConfigurationRecord& record = app.configFile.record;
  if (record.marker != kRecordMarker) {
    SetDefaultCompanyDetails(app);
    // A failure is kept in configProblem, which the title screen shows.
    static_cast<void>(WriteConfiguration(app));
    return;
  }
  app.companyName = record.name;
  app.companyAddress = record.address;
  app.companyCity = record.city;
  app.companyPhone = record.phone;
}

Status WriteConfiguration(Session& app) {
  ConfigurationRecord& record = app.configFile.record;
  record.name = app.companyName;
  record.address = app.companyAddress;
  record.city = app.companyCity;
  record.phone = app.companyPhone;
  const Status written = WriteConfigurationFile(app.configFile);
  if (written) return written;
  app.configProblem = app.configFileName + " " + written.error().reason;
  return Failure{app.configProblem};
}

}  // namespace qm
