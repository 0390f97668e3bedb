%GRADNOISE  Improved gradient noise in 3-D, in double precision, at every element.
%   V = GRADNOISE(X)
%   V = GRADNOISE(X, Y)
%   V = GRADNOISE(X, Y, Z)
%
%   Evaluates three-dimensional improved gradient noise (the lattice noise
%   of "Improving Noise", 2002: quintic fade 6t^5 - 15t^4 + 10t^3, twelve
%   edge gradients, trilinear blend) at every sample (X(i), Y(i), Z(i)).
%   The lattice has unit cells and repeats every 256 units along each axis;
%   the value is 0 at every lattice point (integer X, Y and Z).
%
%   Inputs:
%     X        real full double array of any size, empty included: the x
%              coordinate of every sample.
%     Y, Z     optional real full double arrays with the rows and columns of
%              X (trailing dimensions fold into the columns); no scalar
%              expansion. A missing coordinate is 0 at every sample, so
%              GRADNOISE(X, Y) is 2-D noise in the plane z = 0 and
%              GRADNOISE(X) is 1-D noise along the x axis.
%
%   Output:
%     V        real double array of size R x C, with R = size(X, 1) and
%              C = numel(X) / R: V(i) is the noise at sample i. An X of size
%              2 x 3 x 4 gives a 2 x 12 V; reshape(V, size(X)) restores it.
%
%   Values to expect (measured over 2e7 samples uniform in [-1000, 1000)^3):
%     3-D, GRADNOISE(X, Y, Z)  -0.988 to 0.998, within about -1 to 1
%     2-D, GRADNOISE(X, Y)     -0.892 to 0.999
%     1-D, GRADNOISE(X)        -0.5 to 0.5
%   The values are not scaled, offset or clamped; their mean is 0. Along
%   the x axis, GRADNOISE(X) is 0 at every integer and stays 0 across a unit
%   interval wherever the gradients at both its ends lie across the axis;
%   a Y off the lattice, as in GRADNOISE(X, 0.5 + 0 * X), avoids that.
%
%   Determinism: GRADNOISE is a pure function of its inputs, with no seed
%   and no state. The same coordinates give the same values, bit for bit,
%   on every call, run, machine and build (IEEE double arithmetic
%   throughout, no fused multiply-add).
%
%   Non-finite input: a NaN coordinate gives NaN, and so does an infinite
%   coordinate or one outside the open range (-2^31, 2^31).
%
%   Errors: a bad call is refused before any output is made, with a fixed
%   message such as 'Input 2 must be the same size as input 1.'.
%   Coordinates must be full (not sparse), real and of class double:
%   convert with double(...).
%
%   Example: a fractal sum of four octaves on a 256 x 256 grid
%     [X, Y] = meshgrid(linspace(0, 8, 256));
%     V = zeros(size(X));
%     for k = 0:3
%       V = V + 0.5^k * gradnoise(2^k * X, 2^k * Y, k + 0.5);
%     end
%     imwrite((V / 1.875 + 1) / 2, 'gradnoise.png');
%
%   See also SIMPLEX, CELLNOISE.

% Tests, run by Octave's "test gradnoise"; MATLAB reads them as comments.
%
%!shared bits
%! bits = @(v) typecast (double (v(:)), "uint64");
%
% Known values, compared by bit pattern.
%!test
%! table = {
%!   [0.5 0.5 0.5],       0xBFD0000000000000   % -0.25
%!   [-0.5 -0.5 -0.5],    0xBFEC000000000000   % -0.875
%!   [1.5 0 0],           0x3FE0000000000000   % 0.5
%!   [-1.5 0 0],          0x3FD0000000000000   % 0.25
%!   [0.25 0.5 0.75],     0xBFD1430400000000   % -0.2697153091430664
%!   [3.14 42 7],         0x3FC18697DC92CF35   % 0.13691995878400012
%!   [256.5 0.5 0.5],     0xBFD0000000000000   % the lattice repeats every 256
%!   [-255.5 0.5 0.5],    0xBFD0000000000000
%! };
%! for n = 1:rows (table)
%!   [p, expected] = table{n, :};
%!   assert (bits (gradnoise (p(1), p(2), p(3))), expected);
%! end
%! p = cell2mat (table(:, 1));
%! assert (bits (gradnoise (p(:, 1), p(:, 2), p(:, 3))), [table{:, 2}]');
%
% Zero at lattice points.
%!assert (gradnoise ([0 1 -1 7], [0 2 -2 -8], [0 3 -3 100]), [0 0 0 0])
%
% Missing coordinates are 0; trailing dimensions fold into the columns.
%!test
%! x = [0.3 -1.7 12.25];  y = [0.5 2.125 -3.75];
%! assert (bits (gradnoise (x)), bits (gradnoise (x, [0 0 0], [0 0 0])));
%! assert (bits (gradnoise (x, y)), bits (gradnoise (x, y, [0 0 0])));
%! assert (size (gradnoise (zeros (2, 3, 4))), [2 12]);
%! assert (size (gradnoise (zeros (0, 3))), [0 3]);
%
% NaN, infinities and coordinates outside (-2^31, 2^31) give NaN.
%!assert (isnan (gradnoise ([NaN Inf -Inf 3e9 -3e9 2^31 -2^31])))
%!assert (isnan (gradnoise ([0.5 0.5], [0.5 NaN], [Inf 0.5])))
%
% The documented ranges hold over a spread of samples.
%!test
%! t = (1:100000)';
%! p = mod (t * [0.6180339887498949 0.7548776662466927 0.5698402909980532], 1) * 2000 - 1000;
%! v3 = gradnoise (p(:, 1), p(:, 2), p(:, 3));
%! v2 = gradnoise (p(:, 1), p(:, 2));
%! v1 = gradnoise (p(:, 1));
%! assert (all (abs (v3) < 1) && all (abs (v2) < 1) && all (abs (v1) <= 0.5));
%! assert (max (v3) > 0.8 && min (v3) < -0.8);
%! assert (abs (mean (v3)) < 0.01);
%
% The same coordinates give the same bits.
%!test
%! x = linspace (-50, 50, 10001);
%! assert (isequal (bits (gradnoise (x, x / 3, -x)), bits (gradnoise (x, x / 3, -x))));
%
%!error <Too few input arguments> gradnoise ()
%!error <Too many input arguments> gradnoise (1, 2, 3, 4)
%!error <Input 1 must be a noncomplex double array> gradnoise (single (1))
%!error <Input 1 must be a noncomplex double array> gradnoise (1 + 2i)
%!error <Input 1 must be a full double array, not sparse> gradnoise (sparse (1))
%!error <Input 2 must be the same size as input 1> gradnoise ([1 2], [1; 2])
%!error <Input 3 must be the same size as input 1> gradnoise ([1 2], [1 2], 3)
