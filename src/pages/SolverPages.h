#pragma once
// The eighteen solver pages: each is its rows description
// (layouts/solvers/<Class>.rows) and the solver it makes at its first show.
#include "pages/SolverPageControl.h"

namespace Ruvududor {

class ConversionsTemperatureControl : public SolverPageControl {
    Q_OBJECT
public:
    explicit ConversionsTemperatureControl(QWidget* parent = nullptr);
};

class ConversionsWeightControl : public SolverPageControl {
    Q_OBJECT
public:
    explicit ConversionsWeightControl(QWidget* parent = nullptr);
};

class ConversionsUSFarmVolumeControl : public SolverPageControl {
    Q_OBJECT
public:
    explicit ConversionsUSFarmVolumeControl(QWidget* parent = nullptr);
};

class ConversionsAreaControl : public SolverPageControl {
    Q_OBJECT
public:
    explicit ConversionsAreaControl(QWidget* parent = nullptr);
};

class ConversionsLengthControl : public SolverPageControl {
    Q_OBJECT
public:
    explicit ConversionsLengthControl(QWidget* parent = nullptr);
};

class ConversionsEnergyControl : public SolverPageControl {
    Q_OBJECT
public:
    explicit ConversionsEnergyControl(QWidget* parent = nullptr);
};

class GeometrySlopeControl : public SolverPageControl {
    Q_OBJECT
public:
    explicit GeometrySlopeControl(QWidget* parent = nullptr);
};

class GeometryCircleControl : public SolverPageControl {
    Q_OBJECT
public:
    explicit GeometryCircleControl(QWidget* parent = nullptr);
};

class GeometryRightTriangleControl : public SolverPageControl {
    Q_OBJECT
public:
    explicit GeometryRightTriangleControl(QWidget* parent = nullptr);
};

class FinancialMortgageControl : public SolverPageControl {
    Q_OBJECT
public:
    explicit FinancialMortgageControl(QWidget* parent = nullptr);
};

class FinancialCAGRControl : public SolverPageControl {
    Q_OBJECT
public:
    explicit FinancialCAGRControl(QWidget* parent = nullptr);
};

class FinancialWACCControl : public SolverPageControl {
    Q_OBJECT
public:
    explicit FinancialWACCControl(QWidget* parent = nullptr);
};

class ElectricalEngineeringVIRControl : public SolverPageControl {
    Q_OBJECT
public:
    explicit ElectricalEngineeringVIRControl(QWidget* parent = nullptr);
};

class ElectricalEngineeringResistorControl : public SolverPageControl {
    Q_OBJECT
public:
    explicit ElectricalEngineeringResistorControl(QWidget* parent = nullptr);
};

class ElectricalEngineeringCapacitorControl : public SolverPageControl {
    Q_OBJECT
public:
    explicit ElectricalEngineeringCapacitorControl(QWidget* parent = nullptr);
};

class HealthBMIAdultControl : public SolverPageControl {
    Q_OBJECT
public:
    explicit HealthBMIAdultControl(QWidget* parent = nullptr);
};

class HealthBMIChildrenControl : public SolverPageControl {
    Q_OBJECT
public:
    explicit HealthBMIChildrenControl(QWidget* parent = nullptr);
};

class HealthIdealHeartRateControl : public SolverPageControl {
    Q_OBJECT
public:
    explicit HealthIdealHeartRateControl(QWidget* parent = nullptr);
};

} // namespace Ruvududor
