# Master-data dialogs: water body and take-over chooser, site, survey, field workers.
foreach(t gewaesser us erhebung bearbeiter)
  orvela_test(test_masterdata_${t} LIBS orvela_selection orvela_protocol Qt6::Widgets SOURCES test_masterdata_${t}.cpp test_masterdata_helpers.h)
endforeach()
