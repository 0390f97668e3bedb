function V = fractal_sum(noise, octaves, lacunarity, gain, varargin)
%FRACTAL_SUM  Fractal sum of a noise function over several octaves.
%   V = FRACTAL_SUM(NOISE, OCTAVES, LACUNARITY, GAIN, X)
%   V = FRACTAL_SUM(NOISE, OCTAVES, LACUNARITY, GAIN, X, Y)
%   V = FRACTAL_SUM(NOISE, OCTAVES, LACUNARITY, GAIN, X, Y, Z)
%
%   Adds OCTAVES layers of NOISE, a function handle such as @gradnoise or
%   @simplex called with the coordinates X, Y, Z as given (1-D, 2-D or 3-D).
%   Layer k (k = 0 to OCTAVES - 1) is evaluated at the coordinates times
%   LACUNARITY^k and weighted by GAIN^k: LACUNARITY (typically 2) sets how
%   much finer each layer is, GAIN (typically 0.5) how much weaker. The sum
%   is divided by the sum of the weights, so V stays within the range of a
%   single layer, about -1 to 1; since the layers partly cancel, most values
%   lie well inside it. V has the size that NOISE gives (rows x columns of
%   X).
%
%   Each layer is also shifted by a fixed amount per axis, so that the
%   layers' lattices do not line up: both noises are 0 (or nearly) at
%   every lattice point, and without the shift every layer would vanish at
%   the origin together.
%
%   Example: six octaves of gradient noise on a 256 x 256 grid
%     [X, Y] = meshgrid(linspace(0, 4, 256));
%     V = fractal_sum(@gradnoise, 6, 2, 0.5, X, Y);
%     imwrite((V + 1) / 2, 'fractal.png');
%
%   See also GRADNOISE, SIMPLEX.

shift = [0.3183 0.5772 0.7071];   % per axis; any non-integer values will do
V = 0;
weight = 1;
total = 0;
for k = 0:octaves - 1
  frequency = lacunarity ^ k;
  coordinates = cell(size(varargin));
  for axis = 1:numel(varargin)
    coordinates{axis} = frequency * varargin{axis} + k * shift(axis);
  end
  V = V + weight * noise(coordinates{:});
  total = total + weight;
  weight = weight * gain;
end
V = V / total;
end
